// The operation settings dialog as rules: what the lists show for stored
// values, the melody lists, the checks of "更新" and what it sends.

#include "common/text/cp932.h"
#include "cordivo/data/data_files.h"
#include "cordivo/forms/operation_form.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

// Stored handset values that mix list values in range with ones no list entry matches ("9" for a
// manner volume, "x" for key touch, an empty manner vibrator), so the next test can show how each
// kind is displayed. The ring file names the second fetched melody and the mail file names the
// second built-in one.
EtcValues Stored() {
    EtcValues v;
    v.version = "3";
    v.mannerRingVol = "2";
    v.mannerMailVol = "9";
    v.mannerVibrator = "";
    v.ringSound = "1";
    v.mailSound = "0";
    v.ringSoundFile = "b.mid";
    v.mailSoundFile = "melody2.mid";
    v.ringVibrator = "1";
    v.mailVibrator = "4";
    v.lockNo = "1234";
    v.powerSaveMode = "0";
    v.quickMode = "1";
    v.keyTouch = "x";
    v.ten = "7";
    v.contrast = "5";
    return v;
}

TEST(OperationForm, ListsShowTheirStoredValues) {
    OperationForm form;
    // The melody list is built as the unselected entry, then the fetched names in the order given,
    // then the two built-in melodies. Here a.mid is index 1, b.mid 2, melody1.mid 3 and
    // melody2.mid 4.
    form.Load(Stored(), {"a.mid", "b.mid"});
    EXPECT_EQ(form.MelodyEntries(), (std::vector<std::string>{Sjis("未選択"), "a.mid", "b.mid",
                                                              "melody1.mid", "melody2.mid"}));
    OperationControls expected;
    // A manner volume of 1 to 3 shows at the index of its own digit, as "2" does here; the Store
    // test below maps indices 3 and 1 back to "3" and "1" the same way.
    expected.mannerRingVolume = 2;
    expected.mannerMailVolume = 0; // not 1..3
    expected.mannerVibrator = 1;   // anything but "0" is ON
    expected.ringSound = 1;
    expected.mailSound = 0;
    // Melodies are found by name in the list built above: "b.mid" is at 2, and "melody2.mid" is at
    // 4, after the unselected entry, the two fetched names and melody1.mid.
    expected.ringMelody = 2;
    expected.mailMelody = 4;
    expected.ringVibrator = 0; // a stored "1" is OFF
    expected.mailVibrator = 3; // "4" is パターン３
    expected.lockNumber = "1234";
    expected.powerSave = 0;
    expected.quickMode = 1;
    expected.keyTouch = 0; // only "1" is ON
    expected.tenNumber = "7";
    // The whole controls struct is compared, so the lock and TEN edits must also show the stored
    // text unchanged.
    EXPECT_EQ(form.View(), expected);
}

// A stored melody name is matched exactly, letter case included, against the built list. When
// nothing matches, the list shows index 0 and the stored name is cleared; built-in names match
// even with nothing fetched.
TEST(OperationForm, AStoredMelodyThatWasNotFetchedShowsUnselected) {
    struct Case {
        const char* stored;
        MelodyList fetched;
        int index;
        const char* kept;
    };
    const Case cases[] = {
        {"gone.mid", {"a.mid"}, 0, ""},
        {"", {"a.mid"}, 0, ""},
        {"a.mid", {"a.mid"}, 1, "a.mid"},
        {"A.mid", {"a.mid"}, 0, ""},
        {"melody1.mid", {}, 1, "melody1.mid"},
        {"melody2.mid", {"x.mid", "y.mid"}, 4, "melody2.mid"},
    };
    // Trace of the last case: with x.mid and y.mid fetched, melody2.mid follows the unselected
    // entry, the two fetched names and melody1.mid, so it sits at 4.
    for (const auto& c : cases) {
        EtcValues values;
        values.ringSoundFile = c.stored;
        OperationForm form;
        // Only the ring file is set; every other stored value keeps its default.
        form.Load(values, c.fetched);
        EXPECT_EQ(form.View().ringMelody, c.index) << c.stored;
        // values() holds the stored values as Load left them, so an unmatched name reads back
        // empty rather than as it was stored.
        EXPECT_EQ(form.values().ringSoundFile, c.kept) << c.stored;
    }
}

TEST(OperationForm, UpdateChecksLockAndTenNumbersAndRequiredMelodies) {
    const std::string invalid = Sjis("入力したデータが不正です");
    const std::string noMelody = Sjis("着信メロディファイルが選択されていません。");
    struct Case {
        const char* what;
        OperationControls controls;
        std::optional<FormFailure> failure;
    };
    // Builds default controls, with every list at index 0 and both edits empty, and applies one
    // change; the "all off" case shows those defaults pass every check.
    const auto with = [](auto change) {
        OperationControls c;
        change(c);
        return c;
    };
    // The lock number must be empty or four digits. The TEN number must be empty or 0 to 999
    // without a leading zero, so "007" fails while "0" and "999" pass.
    const Case cases[] = {
        {"all off", {}, std::nullopt},
        {"lock 4 digits", with([](auto& c) { c.lockNumber = "0000"; }), std::nullopt},
        {"lock 3 digits", with([](auto& c) { c.lockNumber = "123"; }),
         FormFailure{kOpLockNumber, invalid}},
        {"lock letters", with([](auto& c) { c.lockNumber = "abcd"; }),
         FormFailure{kOpLockNumber, invalid}},
        {"TEN 007", with([](auto& c) { c.tenNumber = "007"; }), FormFailure{kOpTenNumber, invalid}},
        {"TEN 7", with([](auto& c) { c.tenNumber = "7"; }), std::nullopt},
        {"TEN 999", with([](auto& c) { c.tenNumber = "999"; }), std::nullopt},
        {"TEN 0", with([](auto& c) { c.tenNumber = "0"; }), std::nullopt},
        {"TEN letters", with([](auto& c) { c.tenNumber = "1a"; }),
         FormFailure{kOpTenNumber, invalid}},
        {"lock before TEN", with([](auto& c) {
             // Both edits are wrong here, and only the lock number's failure is reported, so lock
             // is checked before TEN.
             c.lockNumber = "1";
             c.tenNumber = "x";
         }),
         FormFailure{kOpLockNumber, invalid}},
        {"common ring tone needs no melody", with([](auto& c) { c.ringSound = 0; }), std::nullopt},
        {"user ring tone without melody", with([](auto& c) { c.ringSound = 1; }),
         FormFailure{kOpRingMelody, noMelody}},
        {"user ring tone with built-in melody", with([](auto& c) {
             // With only a.mid fetched, the list is unselected, a.mid, melody1.mid, melody2.mid,
             // so index 3 is melody2.mid. A built-in melody therefore satisfies a user ring tone.
             c.ringSound = 1;
             c.ringMelody = 3;
         }),
         std::nullopt},
        {"mail tone on without melody", with([](auto& c) { c.mailSound = 1; }),
         FormFailure{kOpMailMelody, noMelody}},
    };
    for (const auto& c : cases) {
        OperationForm form;
        // Loading empty values gives empty stored edits, so any non-empty lock or TEN text in a
        // case counts as changed and is checked.
        form.Load({}, {"a.mid"});
        EXPECT_EQ(form.Store(c.controls), c.failure) << c.what;
    }
}

// An edit's text the user did not change goes back as loaded, unchecked.
TEST(OperationForm, UntouchedEditsGoBackAsLoadedUnchecked) {
    EtcValues values;
    values.lockNo = "12a"; // not four digits
    values.ten = "007";    // a leading zero
    OperationForm form;
    form.Load(values, {});
    // Storing the loaded view unchanged accepts the ill-formed "12a" and "007" and writes them
    // back exactly as loaded.
    EXPECT_EQ(form.Store(form.View()), std::nullopt);
    EXPECT_EQ(form.values().lockNo, "12a");
    EXPECT_EQ(form.values().ten, "007");

    OperationControls changed = form.View();
    changed.tenNumber = "008";
    // Once the TEN text differs from what was loaded, it is checked, and "008" fails for its
    // leading zero just as "007" does.
    EXPECT_EQ(form.Store(changed), Invalid(kOpTenNumber));
}

TEST(OperationForm, UpdateStoresTheListValues) {
    OperationForm form;
    form.Load(Stored(), {"a.mid", "b.mid"});
    OperationControls c;
    c.mannerRingVolume = 3;
    c.mannerMailVolume = 1;
    c.mannerVibrator = 0;
    c.ringSound = 1;
    c.mailSound = 1;
    c.ringMelody = 1;
    c.mailMelody = 4; // melody2.mid, stored although no such file is sent
    c.ringVibrator = 1;
    c.mailVibrator = 2;
    c.lockNumber = "";
    c.powerSave = 1;
    c.quickMode = 0;
    c.keyTouch = 1;
    c.tenNumber = "";
    // ASSERT stops here, because the stored values below only mean something after a successful
    // Store.
    ASSERT_EQ(form.Store(c), std::nullopt);
    // Fields the controls do not cover, such as version, keep what Stored() loaded.
    EtcValues expected = Stored();
    expected.mannerRingVol = "3";
    expected.mannerMailVol = "1";
    expected.mannerVibrator = "0";
    expected.ringSound = "1";
    expected.mailSound = "1";
    // Ring melody index 1 is the first fetched name, a.mid.
    expected.ringSoundFile = "a.mid";
    expected.mailSoundFile = "melody2.mid";
    expected.ringVibrator = "2"; // パターン１
    // Mail vibrator index 2 is stored as "3", one above its index, like the ring vibrator.
    expected.mailVibrator = "3";
    expected.lockNo = "";
    expected.powerSaveMode = "1";
    expected.quickMode = "0";
    expected.keyTouch = "1";
    // Empty lock and TEN edits pass the checks and are stored empty.
    expected.ten = "";
    EXPECT_EQ(form.values(), expected);
}

TEST(OperationForm, NewMelodiesKeepTheSelectionsStillPresent) {
    OperationForm form;
    EtcValues values;
    values.ringSoundFile = "b.mid";
    values.mailSoundFile = "c.mid";
    form.Load(values, {"a.mid", "b.mid", "c.mid"});
    OperationControls shown = form.View();
    ASSERT_EQ(shown.ringMelody, 2);
    ASSERT_EQ(shown.mailMelody, 3);

    // ReplaceMelodies rebuilds the list from the new names and finds each shown selection again by
    // name, not by index. b.mid moves from 2 to 1. c.mid is gone, so the mail list drops to 0 and
    // its stored name is cleared.
    const OperationControls kept = form.ReplaceMelodies({"b.mid", "d.mid"}, shown);
    EXPECT_EQ(kept.ringMelody, 1);
    EXPECT_EQ(kept.mailMelody, 0);
    EXPECT_EQ(form.values().ringSoundFile, "b.mid");
    EXPECT_EQ(form.values().mailSoundFile, "");

    shown = kept;
    shown.ringMelody = 3; // melody1.mid, after the two melodies
    // With nothing fetched, the list is unselected, melody1.mid, melody2.mid, so the melody1.mid
    // selection moves from 3 to 1 and the list holds three entries.
    const OperationControls builtIn = form.ReplaceMelodies({}, shown);
    EXPECT_EQ(builtIn.ringMelody, 1);
    EXPECT_EQ(form.MelodyEntries().size(), 3u);
}

TEST(OperationForm, TheSendCarriesDataFileMelodiesAndEndMarker) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "MELODY");
    dir.Write("MELODY/a.mid", std::string(1000, 'a'));
    dir.Write("MELODY/b.mid", std::string(234, 'b'));
    const std::filesystem::path melodyFolder = dir.path() / "MELODY";
    const TransferEntry data{"dat_ipcl_0123456789AB.ini", "/x/DATA/dat_ipcl_0123456789AB.ini"};

    OperationForm form;
    form.Load({}, {"b.mid", "a.mid"});
    // The send lists the data file first, then each fetched melody in fetched order (b.mid before
    // a.mid, not sorted), then an end-marker entry in the melody folder.
    const auto send = form.Send(data, melodyFolder);
    ASSERT_TRUE(send);
    EXPECT_EQ(send->entries,
              (std::vector<TransferEntry>{data,
                                          {"b.mid", melodyFolder / "b.mid"},
                                          {"a.mid", melodyFolder / "a.mid"},
                                          {"ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ",
                                           melodyFolder / "ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ"}}));
    // melodyBytes sums only the melody files, 1000 + 234 = 1234; the marker is not counted.
    EXPECT_EQ(send->melodyBytes, 1234u);
    // Send itself writes the end-marker file into the melody folder, as ten zero bytes.
    EXPECT_EQ(dir.Read("MELODY/ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ"), std::string(10, '\0'));

    OperationForm none;
    none.Load({}, {});
    const auto alone = none.Send(data, melodyFolder);
    ASSERT_TRUE(alone);
    // With no melodies, the send still carries the data file and the end marker.
    EXPECT_EQ(alone->entries.size(), 2u);
    EXPECT_EQ(alone->melodyBytes, 0u);

    OperationForm missing;
    missing.Load({}, {"a.mid", "gone.mid"});
    // One fetched melody with no file in the melody folder makes the whole send fail.
    EXPECT_FALSE(missing.Send(data, melodyFolder));
    OperationForm outside;
    outside.Load({}, {"../a.mid"});
    // A fetched name that leads out of the melody folder gives no send either.
    EXPECT_FALSE(outside.Send(data, melodyFolder));
}

} // namespace
} // namespace kit
