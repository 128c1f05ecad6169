// The settings-dialog exchange as rules: the files it names and the folder it
// makes, the requests it hands out, and what each link result makes a dialog
// do.

#include "common/text/cp932.h"
#include "cordivo/forms/cordivo_strings.h"
#include "cordivo/forms/settings_exchange.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

using Then = ExchangeReaction::Then;

// Fixture for every test here: a fresh temporary directory serves as the program directory, the
// identifier is a 12-character hexadecimal text, and the work folders are built from both; the
// result of BuildWorkFolders is dereferenced, so the fixture counts on it succeeding.
class SettingsExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        session_.programDirectory = dir_.path();
        session_.handsetIdentifier = "0123456789AB";
        session_.folders = *BuildWorkFolders(session_.programDirectory, "0123456789AB");
    }
    test::TempDir dir_;
    LinkSession session_;
};

// In every folder the kit may live in, the files are named below it and its
// work folder is made there, nowhere else.
TEST_F(SettingsExchangeTest, OpeningNamesTheFilesInTheirFolderAndMakesIt) {
    // Each folder name gets its own TempDir, and the session is pointed at it again, so the names
    // and paths checked below depend on that folder alone.
    for (const std::string& programFolder : test::kProgramFolderNames) {
        SCOPED_TRACE(programFolder);
        test::TempDir dir(programFolder);
        session_.programDirectory = dir.path();
        session_.folders = *BuildWorkFolders(dir.path(), "0123456789AB");
        struct Case {
            ExchangeFolder folder;
            std::vector<DataFile> files;
            const char* folderName;
            std::vector<std::string> names;
        };
        const Case cases[] = {
            {ExchangeFolder::Data, {DataFile::Wireless}, "DATA", {"dat_wireless_0123456789AB.ini"}},
            {ExchangeFolder::TelBook, {DataFile::Tel}, "TELBOOK", {"dat_tel_0123456789AB.ini"}},
            {ExchangeFolder::Data,
             {DataFile::Wireless, DataFile::Mail},
             "DATA",
             {"dat_wireless_0123456789AB.ini", "dat_mail_0123456789AB.ini"}},
        };
        for (const auto& c : cases) {
            // Seeding the list with 9 entries shows that Open replaces the transfer list rather
            // than appending to it.
            session_.transfers.count = 9; // a list left by an earlier transfer
            // The third configuration value (3 here, 4 below) is the kind that each LinkRequest
            // carries back as its second field.
            SettingsExchange exchange({c.files, c.folder, 3, "", ""});
            ASSERT_TRUE(exchange.Open(session_)) << c.folderName;
            EXPECT_TRUE(std::filesystem::is_directory(dir.path() / c.folderName));
            // A name joins the file kind and the identifier; for example, Wireless with
            // 0123456789AB gives dat_wireless_0123456789AB.ini, and the path is program directory
            // / folder name / that name.
            ASSERT_EQ(session_.transfers.count, c.names.size());
            for (std::size_t i = 0; i < c.names.size(); ++i) {
                EXPECT_EQ(session_.transfers.names[i], c.names[i]);
                EXPECT_EQ(session_.transfers.paths[i], dir.path() / c.folderName / c.names[i]);
                // PathOf must agree with the transfer list, entry by entry, in the order the files
                // were configured.
                EXPECT_EQ(exchange.PathOf(c.files[i]), session_.transfers.paths[i]);
            }
        }
        // Checked once after all cases for this folder: nothing was created outside the temporary
        // directory.
        EXPECT_EQ(dir.MadeOutside(), std::vector<std::filesystem::path>{});
    }
}

TEST_F(SettingsExchangeTest, AnIdentifierThatCannotNameAFileIsRefused) {
    // The hyphen makes the identifier unusable in a file name, so Open returns false and names no
    // files.
    session_.handsetIdentifier = "01234-6789AB";
    SettingsExchange exchange({{DataFile::Mail}, ExchangeFolder::Data, 4, "", ""});
    EXPECT_FALSE(exchange.Open(session_));
    EXPECT_TRUE(exchange.files().empty());
    // The reaction a dialog gets for such an identifier: close, with the fetch-failed text and
    // code 0xFF0B.
    EXPECT_EQ(SettingsExchange::UnusableIdentifier(),
              (ExchangeReaction{Then::Close, LinkErrorText(Sjis(kFetchFailedText), 0xFF0B)}));
}

TEST_F(SettingsExchangeTest, RequestsRefillTheListAndCarryTheKind) {
    SettingsExchange exchange({{DataFile::Mail}, ExchangeFolder::Data, 4, "", ""});
    ASSERT_TRUE(exchange.Open(session_));
    // Three entries stand for names that a receive appended; StartFetch trims the list back to the
    // exchange's one file.
    session_.transfers.count = 3; // melodies appended by a receive
    EXPECT_EQ(exchange.StartFetch(session_.transfers), (LinkRequest{LINK_RECEIVE_FILES, 4, 0}));
    EXPECT_EQ(session_.transfers.count, 1u);
    // The exchange stays busy from the start of a request until OnResult delivers its result.
    EXPECT_TRUE(exchange.busy());
    exchange.OnResult({RESULT_RECEIVE, 1, 0});
    EXPECT_FALSE(exchange.busy());

    session_.transfers.count = 3;
    EXPECT_EQ(exchange.StartSend(session_.transfers), (LinkRequest{LINK_SEND_FILES, 4, 0}));
    EXPECT_EQ(session_.transfers.count, 1u);

    // StartSendOf puts the caller's entries in place of the exchange's own and passes its third
    // argument (777) into the request.
    const std::vector<TransferEntry> own{{"a", "/a"}, {"b", "/b"}};
    EXPECT_EQ(exchange.StartSendOf(session_.transfers, own, 777),
              (LinkRequest{LINK_SEND_FILES, 4, 777}));
    EXPECT_EQ(session_.transfers.count, 2u);
    EXPECT_EQ(session_.transfers.names[1], "b");
    // One entry more than kTransferEntries cannot fit, so no request is made.
    EXPECT_EQ(exchange.StartSendOf(session_.transfers,
                                   std::vector<TransferEntry>(kTransferEntries + 1), 0),
              std::nullopt);
    EXPECT_EQ(session_.transfers.count, 2u) << "a list that does not fit leaves it as it was";
}

// Each link result maps to one reaction: what the dialog does next, a message, and two flags; only
// a successful send sets the first flag and only a lost link sets the second.
TEST_F(SettingsExchangeTest, EachResultHasItsReaction) {
    const std::string lost = CordivoStrings().Text(kHandsetDisconnected);
    struct Case {
        LinkResult result;
        ExchangeReaction reaction;
    };
    // Some failure texts are spelled out: the message, a line break, then the code in upper-case
    // hexadecimal (0xFF02 shows as FF02); the others go through LinkErrorText.
    const Case cases[] = {
        {{RESULT_RECEIVE, 1, 0}, {Then::ShowFetchedData, "", false, false}},
        {{RESULT_RECEIVE, 0, 0xFF02},
         {Then::Close, Sjis("データの取得に失敗しました    \nエラーコード：FF02"), false, false}},
        {{RESULT_RECEIVE, 0, 0x12}, {Then::Close, LinkErrorText(Sjis(kFetchFailedText), 0x12)}},
        {{RESULT_SEND, 1, 0}, {Then::StayOpen, Sjis("データの更新に成功しました"), true, false}},
        {{RESULT_SEND, 0, 0xFF08},
         {Then::StayOpen, Sjis("データの更新に失敗しました    \nエラーコード：FF08"), false,
          false}},
        {{RESULT_LINK_LOST, 0, 0xFF04}, {Then::Close, lost, false, true}},
        {{RESULT_CONNECT, 1, 0}, {}},
        {{RESULT_DISCONNECT, 0, 0xFF05}, {}},
    };
    for (const auto& c : cases) {
        // A fresh exchange for each case, so no result is seen after an earlier one; CONNECT and
        // DISCONNECT give the default reaction.
        SettingsExchange exchange({{DataFile::Mail}, ExchangeFolder::Data, 4, "", ""});
        EXPECT_EQ(exchange.OnResult(c.result), c.reaction)
            << std::hex << c.result.code << " " << c.result.error;
    }
    // Data fetched but unreadable closes the dialog with the fetch-failed text and code 0xFF06.
    EXPECT_EQ(SettingsExchange::FetchedDataUnreadable(),
              (ExchangeReaction{Then::Close, LinkErrorText(Sjis(kFetchFailedText), 0xFF06)}));
}

} // namespace
} // namespace kit
