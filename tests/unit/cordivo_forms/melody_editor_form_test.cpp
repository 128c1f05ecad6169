// The melody file editor on real folders: the work copy made on opening, the
// checks of adding and renaming, and "決定" replacing MelodyFolder whole or
// not at all.

#include "common/text/cp932.h"
#include "cordivo/forms/melody_editor_form.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

namespace fs = std::filesystem;

// Lists the names of the folder's entries, subfolders included, sorted so that comparisons do not
// depend on the order of directory iteration.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets a fresh temporary directory with the work folders from BuildWorkFolders, an empty
// MELODY folder and a picked folder for the files the user chooses.
class MelodyEditorFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        folders_ = *BuildWorkFolders(dir_.path(), "0123456789AB");
        fs::create_directories(dir_.path() / "MELODY");
        fs::create_directories(dir_.path() / "picked");
    }
    // A file the user may pick, of `size` bytes.
    fs::path Picked(const std::string& name, std::size_t size = 100) {
        // The content is `size` bytes of 'M', so a 2-byte file reads back as "MM".
        return dir_.Write("picked/" + name, std::string(size, 'M'));
    }
    // The picked file is written under the same name it is added as.
    std::optional<std::string> Add(MelodyEditorForm& form, const std::string& name,
                                   std::size_t size = 100) {
        return form.Add(name, Picked(name, size));
    }
    fs::path Melody() const { return dir_.path() / "MELODY"; }
    fs::path Work() const { return dir_.path() / "MELODYWORK"; }

    test::TempDir dir_;
    WorkFolders folders_;
};

// stale.mid is placed in MELODYWORK before Open, to show that Open empties the folder first.
TEST_F(MelodyEditorFormTest, OpeningCopiesTheMelodiesIntoAnEmptiedWorkFolder) {
    dir_.Write("MELODY/a.mid", "aaa");
    dir_.Write("MELODY/b.mid", "bbbbb");
    fs::create_directories(Work());
    dir_.Write("MELODYWORK/stale.mid", "old");

    MelodyEditorForm form(folders_);
    // files() keeps the order given to Open (b, then a) with the sizes of the MELODY files, 5 and
    // 3; the work folder holds only these copies.
    EXPECT_EQ(form.Open({"b.mid", "a.mid"}), std::nullopt);
    EXPECT_EQ(form.files(), (std::vector<MelodyWorkFile>{{"b.mid", 5}, {"a.mid", 3}}));
    EXPECT_EQ(FilesIn(Work()), (std::vector<std::string>{"a.mid", "b.mid"}));

    // A melody that is not there: the editor does not open.
    MelodyEditorForm missing(folders_);
    // A single missing name makes the whole Open fail, and files() stays empty.
    EXPECT_EQ(missing.Open({"a.mid", "gone.mid"}), Sjis(kFileAccessFailedText));
    EXPECT_TRUE(missing.files().empty());
}

TEST_F(MelodyEditorFormTest, AddingChecksExtensionSizeSameNameAndNameRule) {
    const std::string badName = Sjis(kMelodyNameInvalidText);
    struct Case {
        const char* name;
        std::size_t size;
        std::optional<std::string> failure;
    };
    // Outcomes traced: 30720 bytes pass and 30721 are too large; ".MID" passes, so the extension
    // ignores case; a blank fails; "melody1.mid" and "melody2.mid" fail while "Melody1.mid"
    // passes, so that name check is case-sensitive; ".midi" fails.
    const Case cases[] = {
        {"exact.mid", 30720, std::nullopt}, {"large.mid", 30721, Sjis(kMelodyTooLargeText)},
        {"song_1.MID", 10, std::nullopt},   {"My Song.mid", 10, badName},
        {"melody1.mid", 10, badName},       {"Melody1.mid", 10, std::nullopt},
        {"melody2.mid", 10, badName},       {"tune.midi", 10, badName},
        {"a#-@.mid", 10, std::nullopt},
    };
    for (const auto& c : cases) {
        MelodyEditorForm form(folders_);
        ASSERT_EQ(form.Open({}), std::nullopt);
        EXPECT_EQ(Add(form, c.name, c.size), c.failure) << c.name;
        // A refused add leaves neither a list entry nor a work file.
        EXPECT_EQ(form.files().size(), c.failure ? 0u : 1u) << c.name;
        EXPECT_EQ(fs::exists(Work() / c.name), !c.failure) << c.name;
    }
}

TEST_F(MelodyEditorFormTest, TheSameFileTwiceAndASixthFileAreRefused) {
    MelodyEditorForm form(folders_);
    ASSERT_EQ(form.Open({}), std::nullopt);
    EXPECT_EQ(Add(form, "a.mid"), std::nullopt);
    EXPECT_EQ(Add(form, "a.mid"), Sjis(kMelodySameNameText));
#if defined(_WIN32)
    // Windows' file names ignore case: "A.mid" would be the same file.
    EXPECT_EQ(Add(form, "A.mid"), Sjis(kMelodySameNameText));
    EXPECT_EQ(Add(form, "b.mid"), std::nullopt);
#else
    EXPECT_EQ(Add(form, "A.mid"), std::nullopt) << "names are compared exactly";
#endif
    // Both branches reach five files here (a, b or A, c, d, e), after which CanAdd turns false.
    for (const char* name : {"c.mid", "d.mid", "e.mid"}) {
        EXPECT_EQ(Add(form, name), std::nullopt);
    }
    EXPECT_FALSE(form.CanAdd());
    // A sixth file is refused with a message and is not copied into the work folder.
    EXPECT_TRUE(Add(form, "f.mid").has_value());
    EXPECT_EQ(form.files().size(), 5u);
    EXPECT_FALSE(fs::exists(Work() / "f.mid"));
}

TEST_F(MelodyEditorFormTest, RenameBoxChecks) {
    struct Case {
        const char* newName;
        RenameCheck check;
    };
    const Case cases[] = {
        {"a.mid", RenameCheck::Unchanged},    {"b.txt", RenameCheck::Invalid},
        {"b.MiD", RenameCheck::Rename},       {".mid", RenameCheck::Invalid},
        {"b.mid", RenameCheck::Rename},       {"melody1.mid", RenameCheck::Invalid},
        {"Melody1.mid", RenameCheck::Rename}, {"../x.mid", RenameCheck::Invalid},
        {"b c.mid", RenameCheck::Invalid},
    };
    for (const auto& c : cases) {
        // A new name with a path separator, a blank or nothing before ".mid" is Invalid; the same
        // name is Unchanged.
        EXPECT_EQ(CheckRename("a.mid", c.newName), c.check) << c.newName;
    }
    // 60 + 4 = 64 bytes is accepted; 61 + 4 = 65 is refused.
    EXPECT_EQ(CheckRename("a.mid", std::string(60, 'x') + ".mid"), RenameCheck::Rename);
    EXPECT_EQ(CheckRename("a.mid", std::string(61, 'x') + ".mid"), RenameCheck::Invalid);
}

TEST_F(MelodyEditorFormTest, RenamingMovesTheWorkFileButNeverOverAnother) {
    MelodyEditorForm form(folders_);
    ASSERT_EQ(form.Open({}), std::nullopt);
    ASSERT_EQ(Add(form, "a.mid", 1), std::nullopt);
    ASSERT_EQ(Add(form, "b.mid", 2), std::nullopt);

    EXPECT_EQ(form.CanRename(std::nullopt), Sjis(kNoFileSelectedText));
    // Renaming onto an existing work file fails without touching it: b.mid still holds its 2
    // bytes.
    EXPECT_EQ(form.Rename(0, "b.mid"), Sjis(kFileAccessFailedText));
    EXPECT_EQ(dir_.Read("MELODYWORK/b.mid"), "MM") << "the other file stays";
    EXPECT_EQ(form.files()[0].name, "a.mid");

    // The rename moves the work file and keeps the entry's size and place in the list.
    EXPECT_EQ(form.Rename(0, "c.MiD"), std::nullopt);
    EXPECT_EQ(form.files(), (std::vector<MelodyWorkFile>{{"c.MiD", 1}, {"b.mid", 2}}));
    EXPECT_EQ(FilesIn(Work()), (std::vector<std::string>{"b.mid", "c.MiD"}));

    // Only the letter case changes: where the file system ignores case the new
    // name is the renamed file itself, not another one.
    EXPECT_EQ(form.Rename(0, "C.MID"), std::nullopt);
    // After a case-only rename, both the list and the folder show the new case.
    EXPECT_EQ(form.files(), (std::vector<MelodyWorkFile>{{"C.MID", 1}, {"b.mid", 2}}));
    EXPECT_EQ(FilesIn(Work()), (std::vector<std::string>{"C.MID", "b.mid"}));
}

TEST_F(MelodyEditorFormTest, DeletingNeedsASelection) {
    MelodyEditorForm form(folders_);
    ASSERT_EQ(form.Open({}), std::nullopt);
    ASSERT_EQ(Add(form, "a.mid"), std::nullopt);
    ASSERT_EQ(Add(form, "b.mid"), std::nullopt);
    EXPECT_EQ(form.Delete(std::nullopt), Sjis(kNoFileSelectedText));
    // Deleting by index removes both the list entry and its work file.
    EXPECT_EQ(form.Delete(0), std::nullopt);
    EXPECT_EQ(form.files(), (std::vector<MelodyWorkFile>{{"b.mid", 100}}));
    EXPECT_EQ(FilesIn(Work()), std::vector<std::string>{"b.mid"});
}

TEST_F(MelodyEditorFormTest, DecideReplacesMelodyFolderAndCancelLeavesIt) {
    dir_.Write("MELODY/old.mid", "old");
    dir_.Write("MELODY/keep.mid", "keep");
    {
        // The form goes out of scope without Apply, so MELODY keeps old.mid and keep.mid.
        MelodyEditorForm cancelled(folders_);
        ASSERT_EQ(cancelled.Open({"old.mid", "keep.mid"}), std::nullopt);
        ASSERT_EQ(cancelled.Delete(0), std::nullopt);
        ASSERT_EQ(Add(cancelled, "new.mid"), std::nullopt);
    } // "ｷｬﾝｾﾙ": nothing applied
    EXPECT_EQ(FilesIn(Melody()), (std::vector<std::string>{"keep.mid", "old.mid"}));

    MelodyEditorForm form(folders_);
    ASSERT_EQ(form.Open({"old.mid", "keep.mid"}), std::nullopt);
    ASSERT_EQ(form.Delete(0), std::nullopt);
    ASSERT_EQ(Add(form, "new.mid"), std::nullopt);
    ASSERT_EQ(form.Rename(0, "kept.mid"), std::nullopt);
    // Apply returns the names in files() order and makes MELODY hold exactly those files; kept.mid
    // carries keep.mid's content.
    EXPECT_EQ(form.Apply(), (MelodyList{"kept.mid", "new.mid"}));
    EXPECT_EQ(FilesIn(Melody()), (std::vector<std::string>{"kept.mid", "new.mid"}));
    EXPECT_EQ(dir_.Read("MELODY/kept.mid"), "keep");
    EXPECT_EQ(FilesIn(dir_.path()), (std::vector<std::string>{"MELODY", "MELODYWORK", "picked"}))
        << "no folder is left beside it";
}

// A work file that cannot be copied: MelodyFolder keeps all of its files.
TEST_F(MelodyEditorFormTest, AFailedDecideLeavesMelodyFolderWhole) {
    dir_.Write("MELODY/a.mid", "a");
    dir_.Write("MELODY/b.mid", "b");
    MelodyEditorForm form(folders_);
    ASSERT_EQ(form.Open({"a.mid", "b.mid"}), std::nullopt);
    ASSERT_EQ(Add(form, "c.mid"), std::nullopt);
    // Removing c.mid's work copy makes Apply's copy step fail.
    fs::remove(Work() / "c.mid");

    // A failed Apply returns nullopt and leaves MELODY with its old files and contents.
    EXPECT_EQ(form.Apply(), std::nullopt);
    EXPECT_EQ(FilesIn(Melody()), (std::vector<std::string>{"a.mid", "b.mid"}));
    EXPECT_EQ(dir_.Read("MELODY/a.mid"), "a");
    EXPECT_EQ(FilesIn(dir_.path()), (std::vector<std::string>{"MELODY", "MELODYWORK", "picked"}));
}

// Names from the handset reach the editor through the melody list; one that
// would leave the folder is never used as a path.
TEST_F(MelodyEditorFormTest, AMelodyNameNeverLeavesTheMelodyFolders) {
    // outside.mid lies beside MELODY, one level up from it.
    dir_.Write("outside.mid", "secret");
    MelodyEditorForm form(folders_);
    EXPECT_EQ(form.Open({"../outside.mid"}), Sjis(kFileAccessFailedText));
    EXPECT_FALSE(fs::exists(Work() / "outside.mid"));
    // FileInFolder refuses "..", a backslash and a drive prefix, and joins only a plain name to
    // the folder.
    EXPECT_EQ(FileInFolder(Melody(), ".."), std::nullopt);
    EXPECT_EQ(FileInFolder(Melody(), "a\\b.mid"), std::nullopt);
    EXPECT_EQ(FileInFolder(Melody(), "C:a.mid"), std::nullopt);
    EXPECT_EQ(FileInFolder(Melody(), "a.mid"), Melody() / "a.mid");
}

TEST_F(MelodyEditorFormTest, OpeningTheOperationDialogEmptiesMelodyFolder) {
    dir_.Write("MELODY/a.mid", "a");
    fs::create_directories(Melody() / "sub");
    // MakeEmptyFolder removes the files but keeps the subfolder, and it creates a folder that is
    // missing.
    EXPECT_TRUE(MakeEmptyFolder(Melody()));
    EXPECT_EQ(FilesIn(Melody()), std::vector<std::string>{"sub"});
    EXPECT_TRUE(MakeEmptyFolder(dir_.path() / "NEW"));
    EXPECT_TRUE(fs::is_directory(dir_.path() / "NEW"));
}

} // namespace
} // namespace kit
