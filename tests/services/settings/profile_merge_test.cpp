#include "services/settings/profile_merge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/global_options.h"
#include "tests/files/file_test_support.h"

namespace {

const char kPath[] = "profile_merge_shared.xml";
const char kExpectedPath[] = "profile_merge_expected.xml";

// A copy of the program as far as its profile goes: what it read at start
// (its base) and what its user has made of it since.
struct Copy {
  std::unique_ptr<ProfileState> base{new ProfileState};
  std::unique_ptr<ProfileState> now{new ProfileState};

  // Start-up: the defaults, then the profile when there is one.
  void Start() {
    SetDefaultOptions(now->options);
    now->core = ProfileCoreOptions{1, kUpdateAutomatic};
    if (!filetest::ReadAll(kPath).empty()) {
      ASSERT_EQ(ReadProfileFile(kPath, now->options, now->core), 0);
    }
    CaptureProfileState(now->options, now->core, *base);
  }
  uint8_t Exit() { return WriteChangedProfile(kPath, base.get(), *now); }
};

using Change = std::function<void(ProfileState&)>;

struct NamedChange {
  const char* what;
  Change change;
};

// One change of each option, placement and list the profile keeps. Each is
// paired with the next; a list is taken whole, so neighbours change
// different lists. The composer's splitter, moved alone, keeps the
// window another copy placed.
const std::vector<NamedChange>& Changes() {
  static const std::vector<NamedChange> changes = {
      {"undo levels", [](ProfileState& s) { s.options.UndoLevel = 3; }},
      {"copy levels", [](ProfileState& s) { s.options.CopyLevel = 5; }},
      {"opacity", [](ProfileState& s) { s.options.Opacity = 90; }},
      {"auto-save", [](ProfileState& s) { s.options.AutoSave = 1; }},
      {"auto-close", [](ProfileState& s) { s.options.AutoClose = 1; }},
      {"maximised documents", [](ProfileState& s) { s.options.MaximizeDocWindow = 0; }},
      {"locked editing", [](ProfileState& s) { s.options.LockEdit = 1; }},
      {"formulas shown", [](ProfileState& s) { s.options.ShowFormulas = 1; }},
      {"cell markers", [](ProfileState& s) { s.options.HideCellMarkers = 1; }},
      {"automatic formatting", [](ProfileState& s) { s.options.AutoFormatting = 0; }},
      {"save format", [](ProfileState& s) { s.options.SaveFormat = kSaveFormatXml; }},
      {"region", [](ProfileState& s) { s.options.Region = 0; }},
      {"enter", [](ProfileState& s) { s.options.WhenEnterPressed = 3; }},
      {"R1C1", [](ProfileState& s) { s.core.addressingA1 = 0; }},
      {"manual recalculation", [](ProfileState& s) { s.core.automaticUpdating = kUpdateManual; }},
      {"font", [](ProfileState& s) { std::strcpy(s.options.DefaultFont.faceName, "Courier New"); }},
      {"font colour",
       [](ProfileState& s) {
         s.options.FontColorSet = 1;
         s.options.FontColor = 0x00123456;
       }},
      {"folder", [](ProfileState& s) { std::strcpy(s.options.Folder, "C:\\work"); }},
      // The starting profile's one user format, its name kept.
      {"user format pattern alone", [](ProfileState& s) { std::strcpy(s.lists.userFormatPatterns[0], "0.00%"); }},
      {"composer",
       [](ProfileState& s) {
         s.options.ComposerVisible = 1;
         s.options.ComposerRect = {5, 6, 400, 300};
       }},
      {"composer splitter alone", [](ProfileState& s) { s.options.ComposerSplitter = 180; }},
      {"cell-format window", [](ProfileState& s) { s.options.CellFormatPage = 3; }},
      {"worksheet-format window", [](ProfileState& s) { s.options.WorksheetFormatRect = {1, 2, 3, 4}; }},
      {"frame",
       [](ProfileState& s) {
         s.options.FrameShowState = kShowStateNormal;
         s.options.FrameRect = {10, 20, 700, 500};
       }},
      {"user formats",
       [](ProfileState& s) {
         std::strcpy(s.lists.userFormatNames[s.lists.userFormatCount], "money");
         std::strcpy(s.lists.userFormatPatterns[s.lists.userFormatCount++], "0.00");
       }},
      {"bookmarks", [](ProfileState& s) { std::strcpy(s.lists.bookmarks[s.lists.bookmarkCount++], "[a.tlv]!B2"); }},
      {"recent files",
       [](ProfileState& s) { std::strcpy(s.lists.recentFiles[s.lists.recentFileCount++], "c:\\new.tlv"); }},
      {"recent cell texts",
       [](ProfileState& s) { std::strcpy(s.lists.recentCellTexts[s.lists.recentCellTextCount++], "typed"); }},
  };
  return changes;
}

// The profile every story starts from: not the defaults, so that a value
// written back from the defaults shows.
void WriteStartingProfile() {
  ProfileState start;
  SetDefaultOptions(start.options);
  start.options.Lists = &start.lists;
  start.core = ProfileCoreOptions{1, kUpdateAutomatic};
  start.options.UndoLevel = 42;
  start.options.SaveFormat = kSaveFormatBinary;
  start.lists.bookmarkCount = 1;
  std::strcpy(start.lists.bookmarks[0], "[book.tlv]!A1");
  start.lists.userFormatCount = 1;
  std::strcpy(start.lists.userFormatNames[0], "rate");
  std::strcpy(start.lists.userFormatPatterns[0], "0.0%");
  start.lists.recentFileCount = 1;
  std::strcpy(start.lists.recentFiles[0], "c:\\book.tlv");
  ASSERT_EQ(WriteProfileFile(kPath, start.options, start.core), 0);
}

// The starting profile with the changes, written whole: the bytes the
// shared file must hold.
std::string Expected(const std::vector<const Change*>& changes) {
  ProfileState expected;
  SetDefaultOptions(expected.options);
  expected.options.Lists = &expected.lists;
  EXPECT_EQ(ReadProfileFile(kPath, expected.options, expected.core), 0);
  for (const Change* change : changes) (*change)(expected);
  EXPECT_EQ(WriteProfileFile(kExpectedPath, expected.options, expected.core), 0);
  return filetest::ReadAll(kExpectedPath);
}

class ProfileMerge : public ::testing::Test {
 protected:
  void SetUp() override { std::remove(kPath); }
  void TearDown() override {
    std::remove(kPath);
    std::remove(kExpectedPath);
  }
};

// Two copies start from one profile; the first one's user changes one
// thing and ends; the second, unchanged, ends later and leaves the first
// one's choice in place; after its user changes another thing, both stay.
TEST_F(ProfileMerge, AnExitKeepsWhatAnotherCopyWroteAndAddsOnlyItsOwnChanges) {
  const std::vector<NamedChange>& changes = Changes();
  for (size_t i = 0; i < changes.size(); ++i) {
    const NamedChange& mine = changes[i];
    const NamedChange& other = changes[(i + 1) % changes.size()];
    SCOPED_TRACE(std::string(mine.what) + " then " + other.what);
    WriteStartingProfile();
    const std::string expectedFirst = Expected({&mine.change});
    const std::string expectedBoth = Expected({&mine.change, &other.change});
    Copy first, second, third;
    first.Start();
    second.Start();
    third.Start();
    mine.change(*first.now);
    ASSERT_EQ(first.Exit(), 0);
    EXPECT_EQ(filetest::ReadAll(kPath), expectedFirst);
    ASSERT_EQ(second.Exit(), 0);
    EXPECT_EQ(filetest::ReadAll(kPath), expectedFirst) << "the unchanged copy wrote its start-up values";
    other.change(*third.now);
    ASSERT_EQ(third.Exit(), 0);
    EXPECT_EQ(filetest::ReadAll(kPath), expectedBoth);
  }
}

// The same option changed in two copies: the one that ends last decides,
// and a change taken back is no change.
TEST_F(ProfileMerge, TheCopyThatEndsLastDecidesAnOptionBothChanged) {
  WriteStartingProfile();
  Copy first, second;
  first.Start();
  second.Start();
  first.now->options.Opacity = 90;
  second.now->options.Opacity = 60;
  second.now->options.UndoLevel = 7;
  second.now->options.UndoLevel = 42;
  ASSERT_EQ(first.Exit(), 0);
  ASSERT_EQ(second.Exit(), 0);
  Copy after;
  after.Start();
  EXPECT_EQ(after.now->options.Opacity, 60);
  EXPECT_EQ(after.now->options.UndoLevel, 42);
}

// A copy that changed nothing leaves the file as it is, byte for byte.
TEST_F(ProfileMerge, NothingChangedWritesNothing) {
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Profile><UndoLevel>9</UndoLevel></Profile>\n";
  ASSERT_TRUE(filetest::WriteAll(kPath, text));
  Copy copy;
  copy.Start();
  ASSERT_EQ(copy.Exit(), 0);
  EXPECT_EQ(filetest::ReadAll(kPath), text);
}

// Without a base, without a file, or over a file that no longer reads,
// the exit writes the whole options as before.
TEST_F(ProfileMerge, WritesTheWholeOptionsWhereThereIsNothingToMergeWith) {
  const std::vector<std::string> files = {"", "<?xml version=\"1.0\"?>\n<Profile><UndoLevel>1</UndoLevel></Profile>\n"};
  for (bool withBase : {true, false}) {
    for (const std::string& file : files) {
      SCOPED_TRACE(std::string(withBase ? "base, " : "no base, ") + (file.empty() ? "no file" : "a bad file"));
      std::remove(kPath);
      Copy copy;
      copy.Start();
      if (!file.empty()) {
        ASSERT_TRUE(filetest::WriteAll(kPath, file));
      }
      copy.now->options.UndoLevel = 33;
      ASSERT_EQ(WriteChangedProfile(kPath, withBase ? copy.base.get() : nullptr, *copy.now), 0);
      ProfileState read;
      SetDefaultOptions(read.options);
      read.options.Lists = &read.lists;
      ASSERT_EQ(ReadProfileFile(kPath, read.options, read.core), 0);
      EXPECT_EQ(read.options.UndoLevel, 33);
      EXPECT_EQ(read.options.CopyLevel, copy.now->options.CopyLevel);
    }
  }
}

}  // namespace
