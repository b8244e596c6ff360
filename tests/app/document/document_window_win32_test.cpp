// Document windows in a real main frame, driven through their commands with
// the save dialog and the message boxes answered by the test.

#include "app/document/child_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "app/document/document_opening.h"
#include "app/document/document_window_fixture.h"
#include "app/document/pane_cycle.h"
#include "app/frame/activity_clock.h"
#include "app/frame/document_services.h"
#include "app/frame/main_frame.h"
#include "app/frame/open_documents.h"
#include "app/frame/unbuilt_commands.h"
#include "services/settings/global_options.h"
#include "core/cells/cell_record.h"
#include "core/numfmt/regional_settings.h"
#include "dialogs/file/file_dialog.h"
#include "files/errors/file_errors.h"
#include "files/dispatch/native_kind.h"
#include "numerics/numeric_function_table.h"
#include "platform/ui/common_controls.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/popup_menu.h"
#include "resources/resource_ids.h"
#include "services/messages/error_text.h"
#include "tests/files/old_binary/old_file_writer.h"
#include "view/grid_view/talver_view.h"
#include "app/document/document_window_fixture.h"

namespace {

// A new document takes one slot and becomes the frame's active workbook. It shows only the first
// view, inside the horizontal views splitter. Its caption is built as "<name> - \<sheet>".
TEST_F(DocumentWindowTest, NewDocumentStandsWithPanesTitleAndSlot) {
  CChildFrame* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(CountOpenDocuments(), 1u);
  EXPECT_EQ(frame.GetActiveWorkbook(), doc->Workbook());
  EXPECT_EQ(Title(doc->m_hWnd), "New Workbook - \\Worksheet1");
  EXPECT_NE(doc->m_tree.m_hWnd, nullptr);
  EXPECT_EQ(GetDlgCtrlID(doc->m_tree), int(CChildFrame::kTreeId));
  EXPECT_STREQ(doc->m_paneTree.GetTitle(), "Worksheets");
  EXPECT_STREQ(doc->m_paneInspect.GetTitle(), "Inspect Cells");
  EXPECT_EQ(doc->ViewsSplitter(), &doc->m_splitViewsH);
  // The vertical views splitter has no window until a vertical split is asked for; the horizontal
  // one is the splitter a new document uses.
  EXPECT_EQ(doc->m_splitViewsV.m_hWnd, nullptr);
  EXPECT_TRUE(doc->m_view[0].IsWindowVisible());
  EXPECT_FALSE(doc->m_view[1].IsWindowVisible());
  EXPECT_EQ(doc->GetActiveView(), &doc->m_view[0]);
  // No Pump comes between SetModified and reading the caption, so the " *" suffix has to be
  // written while SetModified itself runs.
  doc->SetModified(true);
  EXPECT_EQ(Title(doc->m_hWnd), "New Workbook - \\Worksheet1 *");
}

// Fills every one of the kOpenDocumentSlots slots, then asks for one more. The refusal is silent:
// the count stays the same, the last document stays active and AnswerBox records no box.
TEST_F(DocumentWindowTest, SeventeenthDocumentIsRefused) {
  for (uint32_t i = 0; i < kOpenDocumentSlots; ++i) ASSERT_NE(NewDocument(), nullptr) << i;
  const CChildFrame* sixteenth = frame.GetActiveChildFrame();
  frame.SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
  Pump();
  EXPECT_EQ(CountOpenDocuments(), kOpenDocumentSlots);
  EXPECT_EQ(frame.GetActiveChildFrame(), sixteenth);
  EXPECT_TRUE(g_boxes.empty());
  // Closing the third frees its slot for the next one.
  CChildFrame* third = OpenDocuments().slots[2].frame;
  Command(third, ID_FILE_CLOSE);
  EXPECT_EQ(CountOpenDocuments(), kOpenDocumentSlots - 1);
  CChildFrame* next = NewDocument();
  EXPECT_EQ(OpenDocuments().slots[2].frame, next);
}

// Options.SaveFormat is binary from SetUp, so a Save on a document without a file goes through the
// save dialog once. That dialog is handed "tlv" as its default extension, and the document comes
// out as kNativeBinaryGzip under the chosen path.
TEST_F(DocumentWindowTest, SaveAsThenSaveAndReloadRoundTripBinary) {
  CChildFrame* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  PutNumber(*doc->Workbook(), 0, 0, 42.5);
  doc->SetModified(true);
  const std::string path = FullPath("w32_round.tlv");
  std::remove(path.c_str());
  g_savePath = path;
  Command(doc, ID_FILE_SAVE);  // without a file: Save As
  EXPECT_EQ(g_saveDialogs, 1);
  EXPECT_EQ(g_defaultExtension, "tlv");
  // gtest evaluates the streamed message only when the expectation fails, so front() is read only
  // when a box exists.
  EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(Title(doc->m_hWnd), path + " - \\Worksheet1");
  EXPECT_EQ(doc->Workbook()->saveKind, kNativeBinaryGzip);
  EXPECT_EQ(FindOpenDocumentByPath(path.c_str()), doc);

  PutNumber(*doc->Workbook(), 0, 0, 7);
  doc->SetModified(true);
  // Now that the document holds a file, Save writes into it without a dialog, and the dialog
  // counter stays at 1.
  Command(doc, ID_FILE_SAVE);  // into the file it holds, no dialog
  EXPECT_EQ(g_saveDialogs, 1);
  EXPECT_FALSE(doc->IsModified());

  // The 99 is put in without marking the document modified. Reload reads the file back, so the
  // cell shows the 7 of the last save, the file stays open and no box appears. The recent list
  // holds the path once, although it was both saved and saved again.
  PutNumber(*doc->Workbook(), 0, 0, 99);
  Command(doc, ID_RELOAD);
  EXPECT_EQ(NumberAt(*doc->Workbook(), 0, 0), 7);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_NE(doc->Workbook()->bufferedFile.file, nullptr);
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(frame.RecentDocuments().Count(), 1);
}

TEST_F(DocumentWindowTest, SaveAsXmlThenReloadAndBackToBinary) {
  CChildFrame* doc = NewDocument();
  PutNumber(*doc->Workbook(), 2, 1, 12.25);
  // Sent rather than posted, so the format switch has marked the document modified before the next
  // line reads it.
  frame.SendMessage(WM_COMMAND, ID_SAVE_FORMAT_XML, 0);
  EXPECT_TRUE(doc->IsModified());
  const std::string xmlPath = FullPath("w32_round.xml.tlv");
  std::remove(xmlPath.c_str());
  g_savePath = xmlPath;
  Command(doc, ID_FILE_SAVE_AS);
  ASSERT_TRUE(g_boxes.empty()) << g_boxes.front();
  PutNumber(*doc->Workbook(), 2, 1, 1);
  Command(doc, ID_RELOAD);
  EXPECT_EQ(NumberAt(*doc->Workbook(), 2, 1), 12.25);
  EXPECT_EQ(doc->Workbook()->saveKind, kNativeXmlPlain);
  // The workbook keeps its file open. It is closed before its bytes are read and reopened "r+b",
  // so the document goes on holding an open file as it does after a save.
  doc->Workbook()->bufferedFile.Close();
  EXPECT_EQ(ReadAll(xmlPath).compare(0, 5, "<?xml"), 0);
  ASSERT_TRUE(doc->Workbook()->bufferedFile.Open(xmlPath.c_str(), "r+b"));

  // The binary format chosen again: Save As into another file, which then
  // reloads as binary.
  frame.SendMessage(WM_COMMAND, ID_SAVE_FORMAT_BINARY, 0);
  // With the binary format chosen again, Save As into a new path turns the kind back into
  // kNativeBinaryGzip. Afterwards the document is found only under the new path.
  const std::string binaryPath = FullPath("w32_round_back.tlv");
  std::remove(binaryPath.c_str());
  g_savePath = binaryPath;
  Command(doc, ID_FILE_SAVE_AS);
  Command(doc, ID_RELOAD);
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(NumberAt(*doc->Workbook(), 2, 1), 12.25);
  EXPECT_EQ(doc->Workbook()->saveKind, kNativeBinaryGzip);
  EXPECT_STREQ(doc->Workbook()->bufferedFile.path, binaryPath.c_str());
  EXPECT_EQ(FindOpenDocumentByPath(xmlPath.c_str()), nullptr);
}

// Filter 3 saves as Excel 2003 XML. The number 0.1 + 0.2 is compared exactly after the save, so
// the file must carry every digit of the double. The text with its high bytes and double space
// must come back byte for byte.
TEST_F(DocumentWindowTest, SaveAsExcelXmlThenOpenThatFile) {
  CChildFrame* doc = NewDocument();
  PutNumber(*doc->Workbook(), 0, 0, 0.1 + 0.2);
  PutText(*doc->Workbook(), 2, 1, "caf\xE9  \x80");
  doc->SetModified(true);
  const std::string path = FullPath("w32_export.xml");
  std::remove(path.c_str());
  g_savePath = path;
  g_saveFilter = 3;
  Command(doc, ID_FILE_SAVE_AS);
  ASSERT_TRUE(g_boxes.empty()) << g_boxes.front();
  EXPECT_FALSE(doc->IsModified());
  // The document now shows what the file holds, and saves as that kind.
  CWorkBook& saved = *doc->Workbook();
  EXPECT_EQ(saved.sourceFormat, kFormatExcelXml);
  EXPECT_EQ(NumberAt(saved, 0, 0), 0.1 + 0.2);
  // A save into this kind fills in the document properties: an author that is not empty, the exact
  // version string, and a last-saved stamp whose final character is 'Z'.
  EXPECT_STRNE(saved.documentProperties.author, "");
  EXPECT_STREQ(saved.documentProperties.version, "10.2625");
  EXPECT_EQ(saved.documentProperties.lastSaved[std::strlen(saved.documentProperties.lastSaved) - 1], 'Z');
  Command(doc, ID_FILE_CLOSE);
  ASSERT_EQ(CountOpenDocuments(), 0u);
  const std::string bytes = ReadAll(path);
  EXPECT_EQ(bytes.compare(0, 5, "<?xml"), 0);
  EXPECT_NE(bytes.find("xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\""), std::string::npos);

  // Open by the Excel 2003 XML type, then by the native entry, which goes by
  // the extension.
  for (DWORD filter : {3u, 1u}) {
    g_openPath = path;
    g_openFilter = filter;
    frame.SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    Pump();
    CChildFrame* opened = frame.GetActiveChildFrame();
    ASSERT_NE(opened, nullptr) << filter;
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(Title(opened->m_hWnd), path + " - \\Worksheet1");
    EXPECT_EQ(NumberAt(*opened->Workbook(), 0, 0), 0.1 + 0.2);
    EXPECT_EQ(TextAt(*opened->Workbook(), 2, 1), "caf\xE9  \x80");
    EXPECT_EQ(opened->Workbook()->sourceFormat, kFormatExcelXml);
    Command(opened, ID_FILE_CLOSE);
  }
}

// Writes a file in the older binary format from an oldfile::File with one named sheet. Opening it
// takes the sheet's name into the caption and reads the number and the text cells. The document's
// kind is kNativeOldBinary.
TEST_F(DocumentWindowTest, OpenOlderBinaryFileThenSaveItAsBinary) {
  oldfile::File old;
  old.sheets[0].name = "Old sheet";
  old.sheets[0].cells = {{0, 0, 2, 12.5, ""}, {1, 1, 1, 0, "kept"}, {2, 0, 4, 25, "=R1C1*2"}};
  const std::string path = FullPath("w32_old.tlw");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  const std::string bytes = old.Encoded();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  g_openPath = path;
  frame.SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
  Pump();
  CChildFrame* doc = frame.GetActiveChildFrame();
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(Title(doc->m_hWnd), path + " - \\Old sheet");
  EXPECT_EQ(NumberAt(*doc->Workbook(), 0, 0), 12.5);
  EXPECT_EQ(TextAt(*doc->Workbook(), 1, 1), "kept");
  EXPECT_EQ(doc->Workbook()->saveKind, kNativeOldBinary);
  // The older format has no writer: the document is saved in the binary
  // format, and reads back from it.
  PutNumber(*doc->Workbook(), 0, 0, 13.5);
  doc->SetModified(true);
  // The older kind has no writer, so Save writes kNativeBinaryGzip into the same file. The reload
  // then reads 13.5 and the untouched text back from that format.
  Command(doc, ID_FILE_SAVE);
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(doc->Workbook()->saveKind, kNativeBinaryGzip);
  Command(doc, ID_RELOAD);
  EXPECT_EQ(NumberAt(*doc->Workbook(), 0, 0), 13.5);
  EXPECT_EQ(TextAt(*doc->Workbook(), 1, 1), "kept");
}

TEST_F(DocumentWindowTest, OpenReadsByTypeAndActivatesAnOpenPath) {
  // SavedWorkbookFile leaves the file on disk with no document open, so this open really reads it.
  // It also puts the path at the top of the recent list.
  const std::string path = SavedWorkbookFile("w32_open.tlv", 0, 1, 3.5);
  g_openPath = path;
  frame.SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
  Pump();
  CChildFrame* doc = frame.GetActiveChildFrame();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(NumberAt(*doc->Workbook(), 0, 1), 3.5);
  EXPECT_EQ(Title(doc->m_hWnd), path + " - \\Worksheet1");
  EXPECT_STREQ(frame.RecentDocuments().Entry(0), path.c_str());

  // The same file named in other letters, even as text: only activated.
  CChildFrame* other = NewDocument();
  ASSERT_NE(other, doc);
  // The upper-cased path with the text filter still matches the open document, so that document is
  // only activated. No second document opens and no text dialog runs.
  g_openPath = Upper(path);
  g_openFilter = 2;
  frame.SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
  Pump();
  EXPECT_EQ(CountOpenDocuments(), 2u);
  EXPECT_EQ(frame.GetActiveChildFrame(), doc);
  EXPECT_TRUE(g_boxes.empty());

  // "All Files" reads native whatever the extension; chosen as text, the
  // same file is read as text after the text-file dialog.
  Command(doc, ID_FILE_CLOSE);
  const std::string copy = FullPath("w32_open_copy.csv");
  CopyFileA(path.c_str(), copy.c_str(), FALSE);
  g_openPath = copy;
  g_openFilter = 8;
  frame.SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
  Pump();
  EXPECT_EQ(CountOpenDocuments(), 2u);
  EXPECT_TRUE(g_boxes.empty());
  CChildFrame* copied = FindOpenDocumentByPath(copy.c_str());
  ASSERT_NE(copied, nullptr);
  // The copy is closed again so that the text-filter open reads it anew. That open runs the
  // text-file dialog, pressed OK by the script, and the document it makes is of kind kFormatText.
  Command(copied, ID_FILE_CLOSE);
  const DialogScriptStep ok[] = {{IDOK, DialogAction::kPress, nullptr, 0}};
  DialogScript textOptions = {IDD_OPEN_TEXT_FILE, ok, 1, false, false, 0};
  OpenWithDialog(copy, 2, &textOptions);
  EXPECT_TRUE(textOptions.ran);
  EXPECT_EQ(CountOpenDocuments(), 2u);
  EXPECT_TRUE(g_boxes.empty());
  ASSERT_NE(FindOpenDocumentByPath(copy.c_str()), nullptr);
  EXPECT_EQ(FindOpenDocumentByPath(copy.c_str())->Workbook()->sourceFormat, kFormatText);
}

// A recent entry whose file is gone. ID_FILE_MRU_FIRST opens the first entry, the failure shows
// one box with the cannot-open-for-reading text, and the entry is removed from the list.
TEST_F(DocumentWindowTest, RecentFileThatFailsLeavesTheList) {
  const std::string missing = FullPath("w32_gone.tlv");
  std::remove(missing.c_str());
  frame.RecentDocuments().Add(missing.c_str());
  frame.SendMessage(WM_COMMAND, ID_FILE_MRU_FIRST, 0);
  Pump();
  EXPECT_EQ(CountOpenDocuments(), 0u);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], FileErrorText(kFileCannotOpenForReading));
  EXPECT_EQ(frame.RecentDocuments().Count(), 0);
}

TEST_F(DocumentWindowTest, FailedSaveKeepsOldFilePathAndKinds) {
  CChildFrame* doc = NewDocument();
  PutNumber(*doc->Workbook(), 3, 2, 5);
  // Saved natively under a table's name, so that a table can be saved over
  // it: a native name would be saved natively whatever the type chosen.
  const std::string path = FullPath("w32_keep.dbf");
  std::remove(path.c_str());
  g_savePath = path;
  Command(doc, ID_FILE_SAVE_AS);
  // The native save gives the document this path. The file is then closed so its bytes can be kept
  // as a reference, and reopened "r+b" as the document had it.
  ASSERT_STREQ(doc->Workbook()->bufferedFile.path, path.c_str());
  doc->Workbook()->bufferedFile.Close();
  const std::string before = ReadAll(path);
  ASSERT_FALSE(before.empty());
  doc->Workbook()->bufferedFile.Open(path.c_str(), "r+b");

  // Save As into a folder that does not exist: refused, the document as it was.
  g_savePath = FullPath("w32_no_such_folder\\other.tlv");
  doc->SetModified(true);
  Command(doc, ID_FILE_SAVE_AS);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], FileErrorText(kFileCannotOpenForWriting));
  EXPECT_STREQ(doc->Workbook()->bufferedFile.path, path.c_str());
  EXPECT_NE(doc->Workbook()->bufferedFile.file, nullptr);
  EXPECT_EQ(doc->Workbook()->sourceFormat, kFormatNative);
  EXPECT_EQ(doc->Workbook()->saveKind, kNativeBinaryGzip);
  EXPECT_TRUE(doc->IsModified());

  // Save As a dBase IV table of a number too wide for its field: refused
  // before any question, naming the cell, and the old file intact.
  g_boxes.clear();
  // Row 4, column 2 is cell C5: the third column letter and the fifth row. That is the name the
  // refusal appends to the number-too-wide text.
  PutNumber(*doc->Workbook(), 4, 2, 1.2345678901234567e300);
  const DialogScriptStep ok[] = {{IDOK, DialogAction::kPress, nullptr, 0}};
  DialogScript description = {IDD_XBASE_FILE, ok, 1, false, false, 0};
  // Filter 5 is the dBase IV table. Its description dialog runs (ran is set) and is answered OK.
  // Only after that does the one refusal box appear, and the document stays as it was.
  SaveAsWithDialog(doc, path, 5, &description);
  EXPECT_TRUE(description.ran);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], std::string(FileErrorText(kFileNumberTooWide)) + ": C5");
  EXPECT_EQ(doc->Workbook()->sourceFormat, kFormatNative);
  EXPECT_EQ(doc->Workbook()->saveKind, kNativeBinaryGzip);
  EXPECT_STREQ(doc->Workbook()->bufferedFile.path, path.c_str());
  EXPECT_TRUE(doc->IsModified());
  doc->Workbook()->bufferedFile.Close();
  // Neither failed Save As changed the file that was saved first.
  EXPECT_EQ(ReadAll(path), before);
}

#ifdef TALVERO_READ_ONLY_FOLDER
TEST_F(DocumentWindowTest, ReadOnlyFolderGivesItsErrorAndChangesNothing) {
  // The macro's path is pasted after "Z:" by string-literal concatenation. Its slashes are then
  // turned into backslashes.
  std::string folder = "Z:" TALVERO_READ_ONLY_FOLDER;
  for (char& c : folder)
    if (c == '/') c = '\\';
  const std::string probe = folder + "\\probe.tlv";
  // If a probe file can be created there, the folder refuses nothing, and the test fails rather
  // than passing without trying the refusal.
  if (std::FILE* file = std::fopen(probe.c_str(), "wb")) {
    std::fclose(file);
    std::remove(probe.c_str());
    FAIL() << "the folder " << folder << " takes files (this user writes everywhere, and the file system keeps "
              "no folder from it): the refusal cannot be tried";
  }
  CChildFrame* doc = NewDocument();
  PutNumber(*doc->Workbook(), 0, 0, 1);
  doc->SetModified(true);
  g_savePath = folder + "\\book.tlv";
  Command(doc, ID_FILE_SAVE);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], FileErrorText(kFileCannotOpenForWriting));
  // A new document whose first save fails keeps no file and an empty path. It stays modified, and
  // its caption still shows "New Workbook" with the " *" mark.
  EXPECT_EQ(doc->Workbook()->bufferedFile.file, nullptr);
  EXPECT_STREQ(doc->Workbook()->bufferedFile.path, "");
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(Title(doc->m_hWnd), "New Workbook - \\Worksheet1 *");
}
#endif

// Each case sets whether the document is modified, has a file, or was opened read-only. It gives
// the queued answers and whether the Save As dialog is cancelled. It then states whether the
// window closes and how many boxes appear.
TEST_F(DocumentWindowTest, CloseQueryMatrix) {
  struct Case {
    const char* name;
    bool modified;
    bool withFile;
    bool readOnly;
    std::vector<int> answers;
    bool cancelSaveAs;
    bool closes;
    size_t boxes;
  } cases[] = {
      {"unmodified", false, false, false, {}, false, true, 0},
      {"read-only with file", true, true, true, {}, false, true, 0},
      {"yes saves", true, true, false, {IDYES}, false, true, 1},
      {"no discards", true, false, false, {IDNO}, false, true, 1},
      {"cancel keeps", true, true, false, {IDCANCEL}, false, false, 1},
      {"save as cancelled keeps", true, false, false, {IDYES}, true, false, 1},
  };
  // Numbers the file of each case that has one, so no case saves over another case's file; cases
  // without a file do not advance it.
  int n = 0;
  for (const Case& c : cases) {
    CChildFrame* doc = NewDocument();
    ASSERT_NE(doc, nullptr) << c.name;
    if (c.withFile) {
      g_savePath = FullPath(("w32_close" + std::to_string(n++) + ".tlv").c_str());
      std::remove(g_savePath.c_str());
      Command(doc, ID_FILE_SAVE_AS);
      ASSERT_NE(doc->Workbook()->bufferedFile.file, nullptr) << c.name;
      // A document marked openedWithoutPassword closes without asking, even while modified, as the
      // "read-only with file" case expects.
      if (c.readOnly) doc->Workbook()->openedWithoutPassword = 1;
    }
    // An empty path makes AnswerSaveDialog return FALSE, so answering Yes to the question ends in
    // a cancelled Save As.
    g_savePath = c.cancelSaveAs ? "" : g_savePath;
    doc->SetModified(c.modified);
    g_boxes.clear();
    // AnswerBox consumes the answers in order and answers IDCANCEL once the queue is empty.
    g_answers.assign(c.answers.begin(), c.answers.end());
    // The handle is taken before the close because the frame may be destroyed by it. IsWindow on
    // the saved handle then tells whether the window went.
    const HWND window = doc->m_hWnd;
    Command(doc, ID_FILE_CLOSE);
    EXPECT_EQ(IsWindow(window) == FALSE, c.closes) << c.name;
    EXPECT_EQ(g_boxes.size(), c.boxes) << c.name;
    if (c.boxes > 0) {
      // For a document with a file the question names g_savePath, which at this point still holds
      // the path that case saved to.
      const std::string expected =
          "Save changes to " + (c.withFile ? g_savePath : std::string("New Workbook")) + "?";
      EXPECT_EQ(g_boxes[0], expected) << c.name;
    }
    // A window left open is marked unmodified and closed, so every case starts with no documents.
    if (IsWindow(window)) {
      doc->SetModified(false);
      Command(doc, ID_FILE_CLOSE);
    }
    EXPECT_EQ(CountOpenDocuments(), 0u) << c.name;
  }
}

// A horizontal split shows the second view and sets the sheet's horizontalSplit to 1.
TEST_F(DocumentWindowTest, SplitTogglesRebuildAndUnsplit) {
  CChildFrame* doc = NewDocument();
  CWorkSheet* sheet = doc->Workbook()->activeWorksheet;
  Command(doc, ID_SPLIT_HORIZONTALLY);
  EXPECT_EQ(doc->ViewsSplitter(), &doc->m_splitViewsH);
  EXPECT_TRUE(doc->SecondViewShown());
  EXPECT_TRUE(doc->m_view[1].IsWindowVisible());
  EXPECT_EQ(sheet->horizontalSplit, 1);

  // A vertical split replaces the horizontal one. The horizontal splitter's window is destroyed,
  // the vertical splitter becomes pane 0 of m_splitInner and the parent of the first view. The
  // sheet then records only the vertical split.
  Command(doc, ID_SPLIT_VERTICALLY);
  EXPECT_EQ(doc->m_splitViewsH.m_hWnd, nullptr);
  EXPECT_EQ(doc->ViewsSplitter(), &doc->m_splitViewsV);
  EXPECT_EQ(doc->m_splitInner.GetSplitterPane(0), doc->m_splitViewsV.m_hWnd);
  EXPECT_TRUE(doc->SecondViewShown());
  EXPECT_EQ(GetParent(doc->m_view[0]), doc->m_splitViewsV.m_hWnd);
  EXPECT_EQ(sheet->verticalSplit, 1);
  EXPECT_EQ(sheet->horizontalSplit, 0);

  // The same split command again removes the split. The second view is hidden and the first view
  // becomes the active one.
  Command(doc, ID_SPLIT_VERTICALLY);
  EXPECT_FALSE(doc->SecondViewShown());
  EXPECT_FALSE(doc->m_view[1].IsWindowVisible());
  EXPECT_EQ(sheet->verticalSplit, 0);
  EXPECT_EQ(doc->GetActiveView(), &doc->m_view[0]);
}

TEST_F(DocumentWindowTest, PaneTogglesAndF6SkipHiddenPanes) {
  CChildFrame* doc = NewDocument();
  EXPECT_FALSE(doc->TreeShown());
  EXPECT_FALSE(doc->InspectShown());
  doc->m_view[0].SetFocus();
  // With both panes hidden and no second view, the next-pane command finds no other pane and
  // leaves the focus on the first view.
  Command(doc, ID_NEXT_PANE);
  EXPECT_EQ(GetFocus(), doc->m_view[0].m_hWnd);

  // A width is given to the tree pane before it is first shown.
  doc->Workbook()->panes.treePaneWidth = 120;
  Command(doc, ID_VIEW_TREE);
  Command(doc, ID_VIEW_INSPECT);
  EXPECT_TRUE(doc->TreeShown());
  EXPECT_TRUE(doc->InspectShown());
  EXPECT_EQ(doc->Workbook()->panes.treePaneVisible, 1);
  doc->m_view[0].SetFocus();
  // The cycle skips the hidden second view. It goes from the first view to the inspect list, then
  // to the tree, then back to the first view.
  Command(doc, ID_NEXT_PANE);
  EXPECT_EQ(GetFocus(), doc->m_inspect.List());  // the second view is hidden
  Command(doc, ID_NEXT_PANE);
  EXPECT_EQ(GetFocus(), doc->m_tree.m_hWnd);
  Command(doc, ID_NEXT_PANE);
  EXPECT_EQ(GetFocus(), doc->m_view[0].m_hWnd);

  // Once a split shows the second view, the cycle reaches it next, and moving the focus there also
  // makes it the active view.
  Command(doc, ID_SPLIT_HORIZONTALLY);
  doc->m_view[0].SetFocus();
  Command(doc, ID_NEXT_PANE);
  EXPECT_EQ(GetFocus(), doc->m_view[1].m_hWnd);
  EXPECT_EQ(doc->GetActiveView(), &doc->m_view[1]);

  // The close button of a pane hides it and keeps its size.
  doc->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PANE_CLOSE, 0), reinterpret_cast<LPARAM>(doc->m_paneTree.m_hWnd));
  Pump();
  EXPECT_FALSE(doc->TreeShown());
  EXPECT_EQ(doc->Workbook()->panes.treePaneVisible, 0);
  EXPECT_GT(doc->Workbook()->panes.treePaneWidth, 0);
  // Toggling the inspect pane off also keeps its height, like the tree pane keeps its width.
  Command(doc, ID_VIEW_INSPECT);
  EXPECT_FALSE(doc->InspectShown());
  EXPECT_GT(doc->Workbook()->panes.inspectPaneHeight, 0);
}

TEST_F(DocumentWindowTest, ViewsEditAndKeepTheirPlaceThroughSplitsAndFiles) {
  CChildFrame* doc = NewDocument();
  PutNumber(*doc->Workbook(), 12, 2, 5);
  CTalverView& view = doc->m_view[0];
  // First row 10 and a selection on row 12, column 2: these places must survive the split and the
  // save.
  view.m_firstRow = 10;
  view.m_selection = GridSelection{2, 12, 2, 12, 0, 2, 12};
  Command(doc, ID_EDIT_CELL);  // F2: the cell's own text
  EXPECT_EQ(doc->m_editing, kEditInCell);
  char text[64] = {};
  view.m_editor.GetWindowText(text, sizeof text);
  EXPECT_STREQ(text, "5");
  EXPECT_TRUE(view.m_editor.IsWindowVisible());
  // EndOpenEdit closes the editor and returns the document to kEditIdle.
  doc->EndOpenEdit();
  EXPECT_EQ(doc->m_editing, kEditIdle);

  // The new second view starts at the first view's top row and current cell.
  Command(doc, ID_SPLIT_HORIZONTALLY);
  EXPECT_EQ(doc->m_view[1].m_firstRow, 10u);
  EXPECT_EQ(doc->m_view[1].m_selection.currentRow, 12u);
  EXPECT_TRUE(doc->ColumnSplitterShowsBoth());
  EXPECT_FALSE(doc->RowSplitterShowsBoth());
  EXPECT_EQ(doc->OtherView(&view), &doc->m_view[1]);

  doc->CompleteEdit();
  EXPECT_TRUE(doc->IsModified());
  // The document has no file, so ID_FILE_SAVE goes through Save As before the close and the
  // reopen. The first view of the reopened document shows the same top row and current cell.
  CChildFrame* reopened = SaveCloseAndReopen(doc, ID_FILE_SAVE, "w32_place.tlv");
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->m_view[0].m_firstRow, 10u);
  EXPECT_EQ(reopened->m_view[0].m_selection.currentColumn, 2u);
  EXPECT_EQ(reopened->m_view[0].m_selection.currentRow, 12u);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(DocumentWindowTest, ProtectedWorkbookAsksBeforeXmlAndSavesBinary) {
  CChildFrame* doc = NewDocument();
  CWorkBook& book = *doc->Workbook();
  const std::string path = FullPath("w32_protected.tlv");
  std::remove(path.c_str());
  g_savePath = path;
  Command(doc, ID_FILE_SAVE_AS);
  // Protection with a password is set on a saved document, and its kind is set to plain XML to see
  // what Save then does.
  book.protectionMode = 3;
  std::snprintf(book.password, sizeof book.password, "%s", "secret1");
  book.saveKind = kNativeXmlPlain;
  doc->SetModified(true);
  // Save asks one question first. Cancel saves nothing and leaves the document modified.
  g_answers = {IDCANCEL};
  Command(doc, ID_FILE_SAVE);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_TRUE(doc->IsModified());
  g_boxes.clear();
  // Answering OK saves, and the document is written as kNativeBinaryGzip instead of the XML kind
  // it had.
  g_answers = {IDOK};
  Command(doc, ID_FILE_SAVE);
  EXPECT_EQ(g_boxes.size(), 1u);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(book.saveKind, kNativeBinaryGzip);
}

TEST_F(DocumentWindowTest, PasswordAsksOnOpenAndCancelOpensNothing) {
  CChildFrame* doc = NewDocument();
  CWorkBook& book = *doc->Workbook();
  PutNumber(book, 0, 0, 8);
  // The protection mode with a password is saved into the file, so opening it again shows the
  // password dialog.
  book.protectionMode = 4;
  std::snprintf(book.password, sizeof book.password, "%s", "secret12");
  const std::string path = FullPath("w32_password.tlv");
  std::remove(path.c_str());
  g_savePath = path;
  Command(doc, ID_FILE_SAVE_AS);
  ASSERT_TRUE(g_boxes.empty()) << g_boxes.front();
  Command(doc, ID_FILE_CLOSE);

  const DialogScriptStep cancel[] = {{IDCANCEL, DialogAction::kPress, nullptr, 0}};
  const DialogScriptStep typed[] = {{IDC_TEXT_EDIT, DialogAction::kSetText, "secret12", 0},
                                    {IDOK, DialogAction::kPress, nullptr, 0}};
  // The password dialog is cancelled. The open makes no document and shows no box.
  DialogScript script = {IDD_PASSWORD, cancel, 1, false, false, 0};
  SetDialogScripts(&script, 1);
  g_openPath = path;
  frame.SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
  Pump();
  EXPECT_TRUE(script.ran);
  EXPECT_EQ(CountOpenDocuments(), 0u);
  EXPECT_TRUE(g_boxes.empty());

  // The registered script object is overwritten in place, so the second open types the password
  // into IDC_TEXT_EDIT and presses OK. g_openPath still names the same file.
  script = DialogScript{IDD_PASSWORD, typed, 2, false, false, 0};
  frame.SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
  Pump();
  SetDialogScripts(nullptr, 0);
  EXPECT_TRUE(script.ran);
  CChildFrame* opened = frame.GetActiveChildFrame();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(NumberAt(*opened->Workbook(), 0, 0), 8);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(DocumentWindowTest, DraggedRangeMovesOrCopiesWithOneUndoStep) {
  CChildFrame* doc = NewDocument();
  CWorkBook& book = *doc->Workbook();
  PutNumber(book, 0, 0, 1);
  PutNumber(book, 1, 0, 2);
  // SelectionRange is {first column, first row, last column, last row}, so this moves A1:A2 to
  // C5:C6. NumberAt answers -1 where there is no number cell.
  ASSERT_TRUE(doc->MoveRangeByDrag(SelectionRange{0, 0, 0, 1}, SelectionRange{2, 4, 2, 5}, false));
  EXPECT_EQ(NumberAt(book, 0, 0), -1);
  EXPECT_EQ(NumberAt(book, 4, 2), 1);
  EXPECT_EQ(NumberAt(book, 5, 2), 2);
  EXPECT_TRUE(doc->IsModified());
  // One Undo brings the whole move back, source and target.
  ASSERT_TRUE(book.UndoStep());
  EXPECT_EQ(NumberAt(book, 1, 0), 2);
  EXPECT_EQ(NumberAt(book, 5, 2), -1);
  ASSERT_TRUE(book.RedoStep());
  EXPECT_EQ(NumberAt(book, 1, 0), -1);
  EXPECT_EQ(NumberAt(book, 5, 2), 2);
  // The last argument true copies: C5 keeps its 1 and D5 gets another. Two undo steps are then
  // needed, one for the copy and one for the move, to bring A1 back and empty C5.
  ASSERT_TRUE(doc->MoveRangeByDrag(SelectionRange{2, 4, 2, 4}, SelectionRange{3, 4, 3, 4}, true));
  EXPECT_EQ(NumberAt(book, 4, 2), 1);
  EXPECT_EQ(NumberAt(book, 4, 3), 1);
  ASSERT_TRUE(book.UndoStep());
  ASSERT_TRUE(book.UndoStep());
  EXPECT_EQ(NumberAt(book, 0, 0), 1);
  EXPECT_EQ(NumberAt(book, 4, 2), -1);
}

// The whole road: a block dragged by its frame in the document's view
// lands one column right and one row down as one undo step.
TEST_F(DocumentWindowTest, ABlockDraggedInTheViewMovesItsCellsWithOneUndoStep) {
  CChildFrame* doc = NewDocument();
  CWorkBook& book = *doc->Workbook();
  CDocumentView* view = doc->GetActiveView();
  ASSERT_NE(view, nullptr);
  // B2:B4 hold 1, 2 and 3. A click on B2 and a shift-click on C4 select B2:C4.
  for (uint32_t row = 1; row <= 3; ++row) PutNumber(book, row, 1, row);
  ClickCell(view, 1, 1);
  ClickCell(view, 2, 3, MK_SHIFT);
  ASSERT_EQ(view->Selection().lastRow, 3u);
  const RECT block = view->GetRangeRect(SelectionRange{1, 1, 2, 3});
  const RECT cell = view->GetRangeRect(SelectionRange{1, 1, 1, 1});
  // The press is 2 pixels inside the block's left edge, at its middle height.
  const POINT grip = {block.left + 2, (block.top + block.bottom) / 2};
  // The block follows once the pointer passes a whole cell and its grid line.
  const POINT drop = {grip.x + (cell.right - cell.left) + 3, grip.y + (cell.bottom - cell.top) + 3};
  // The undo count before the drag, so the drag can be seen to add exactly one step.
  const int32_t stepsBefore = book.undoHistory.Current();
  // The press, the move and the release are posted and then handled in a single pump, in the order
  // the mouse gives them.
  view->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grip.x, grip.y));
  view->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(drop.x, drop.y));
  view->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(drop.x, drop.y));
  Pump();
  EXPECT_EQ(book.undoHistory.Current(), stepsBefore + 1);
  EXPECT_EQ(NumberAt(book, 1, 1), -1);
  // Each value moves one column right and one row down. For example, the 1 from B2 lands in C3.
  for (uint32_t row = 1; row <= 3; ++row) EXPECT_EQ(NumberAt(book, row + 1, 2), row) << row;
  EXPECT_EQ(view->Selection().firstColumn, 2u);
  EXPECT_TRUE(doc->IsModified());
  // The single undo step puts all three values back in column B and leaves C5 empty.
  ASSERT_TRUE(book.UndoStep());
  for (uint32_t row = 1; row <= 3; ++row) EXPECT_EQ(NumberAt(book, row, 1), row) << row;
  EXPECT_EQ(NumberAt(book, 4, 2), -1);
}

// The status bar and the name box follow the active view's selection; a
// selection of negative numbers shows its true maximum.
TEST_F(DocumentWindowTest, StatusBarAndNameBoxShowTheActiveSelection) {
  CChildFrame* doc = NewDocument();
  PutNumber(*doc->Workbook(), 0, 0, -3);
  PutNumber(*doc->Workbook(), 1, 0, -5);
  // GridSelection here covers A1:A2, holding -3 and -5. Their sum is -8, and their maximum is -3,
  // not 0.
  doc->m_view[0].m_selection = GridSelection{0, 0, 0, 1, 0, 0, 0};
  frame.UpdateStatusBar();
  char text[200] = {};
  ::SendMessageA(frame.m_hWndStatusBar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_NE(std::strstr(text, "Sum=-8"), nullptr) << text;
  EXPECT_NE(std::strstr(text, "Max=-3"), nullptr) << text;
  // CBEM_GETEDITCONTROL gives the edit inside the name box when it is a combo box with an edit.
  // Otherwise the box's own text is read.
  HWND edit = reinterpret_cast<HWND>(::SendMessageA(frame.NameBox(), CBEM_GETEDITCONTROL, 0, 0));
  ::GetWindowTextA(edit != nullptr ? edit : frame.NameBox(), text, sizeof text);
  EXPECT_STREQ(text, "A1:A2");
}

// A malformed XML file names the line its reader stopped at.
TEST_F(DocumentWindowTest, MalformedXmlFileShowsItsLine) {
  const std::string path = FullPath("w32_bad.tlv");
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // An XML declaration, two blank lines and an element the reader does not know. The reader stops
  // past the first line.
  std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n\r\n<Unknown/>\r\n", file);
  std::fclose(file);
  g_openPath = path;
  frame.SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
  Pump();
  ASSERT_EQ(g_boxes.size(), 1u);
  // The box must name a line, and that line must not be 0.
  EXPECT_EQ(g_boxes[0].find("Line: 0"), std::string::npos) << g_boxes[0];
  EXPECT_NE(g_boxes[0].find("Line: "), std::string::npos) << g_boxes[0];
  std::remove(path.c_str());
}

// The value the activity clock reads once TestClock is installed. DocumentEditingTest's TearDown
// removes that clock again.
int64_t g_clock = 0;
int64_t TestClock() { return g_clock; }

// Refuses every window of one class that this thread creates while it
// lives, as the system does once its window handles run out.
class WindowCreationRefusal {
 public:
  explicit WindowCreationRefusal(const char* className) {
    s_className = className;
    s_refused = 0;
    m_hook = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
  }
  // The hook goes when the object does, so a scope marks the span in which windows are refused.
  // Copying is deleted so that only one destructor unhooks.
  ~WindowCreationRefusal() { UnhookWindowsHookEx(m_hook); }
  WindowCreationRefusal(const WindowCreationRefusal&) = delete;
  WindowCreationRefusal& operator=(const WindowCreationRefusal&) = delete;
  static int Refused() { return s_refused; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp) {
    char name[64] = {};
    // At HCBT_CREATEWND, wParam is the handle of the window being made. Its class is compared
    // without regard to case.
    if (code == HCBT_CREATEWND && GetClassNameA(reinterpret_cast<HWND>(wp), name, sizeof name) > 0 &&
        lstrcmpiA(name, s_className) == 0) {
      ++s_refused;
      return 1;
    }
    // Every other hook code and every other class passes on unchanged.
    return CallNextHookEx(nullptr, code, wp, lp);
  }
  static inline const char* s_className = nullptr;
  static inline int s_refused = 0;
  HHOOK m_hook;
};

// Keys that edit text reach the in-cell editor and the formula bar before
// the frame's accelerators, which give the same keys to cell commands.
TEST_F(DocumentEditingTest, EditingKeysReachTheEditorAndTheFormulaBar) {
  // Each step either types a text or presses one key with at most one modifier held.
  struct Step {
    const char* text;
    UINT key;
    int held;
  };
  // The in-cell editor gets a typed first character as its text, the formula
  // bar as its first undoable typing; null: the case is the editor's only.
  const struct {
    const char* name;
    std::vector<Step> steps;
    const char* stored;
    const char* formulaBar;
  } cases[] = {
      {"shift+space", {{"A", 0, 0}, {nullptr, VK_SPACE, VK_SHIFT}, {"B", 0, 0}}, "A B", "A B"},
      {"del", {{"abc", 0, 0}, {nullptr, VK_LEFT, 0}, {nullptr, VK_LEFT, VK_SHIFT}, {nullptr, VK_DELETE, 0}}, "ac",
       "ac"},
      {"ctrl+a, ctrl+x, ctrl+v",
       {{"abc", 0, 0}, {nullptr, 'A', VK_CONTROL}, {nullptr, 'X', VK_CONTROL}, {"x", 0, 0},
        {nullptr, 'V', VK_CONTROL}},
       "xabc", "xabc"},
      {"ctrl+c",
       {{"ab", 0, 0}, {nullptr, 'A', VK_CONTROL}, {nullptr, 'C', VK_CONTROL}, {nullptr, VK_END, 0},
        {nullptr, 'V', VK_CONTROL}},
       "abab", "abab"},
      {"shift+del, shift+insert",
       {{"ab", 0, 0}, {nullptr, VK_HOME, 0}, {nullptr, VK_RIGHT, VK_SHIFT}, {nullptr, VK_DELETE, VK_SHIFT},
        {nullptr, VK_END, 0}, {nullptr, VK_INSERT, VK_SHIFT}},
       "ba", nullptr},
      {"ctrl+z", {{"ab", 0, 0}, {nullptr, 'Z', VK_CONTROL}, {"c", 0, 0}}, "ac", "c"},
  };
  // A worked case, "del": type abc, press Left so the caret sits before c, Shift+Left to select b,
  // Delete. The result is "ac". The Ctrl+Z case gives "ac" in the cell but "c" in the formula bar.
  CChildFrame* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  // A step with text is typed character by character; a step without text is one key with its held
  // modifier.
  const auto run = [&](const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      if (step.text != nullptr) {
        Type(step.text);
      } else {
        Key(step.key, step.held);
      }
    }
  };
  // Each case edits its own row of column A, so an earlier case's cell cannot be mistaken for a
  // later one.
  uint32_t row = 0;
  for (const auto& c : cases) {
    FocusCell(doc, row, 0);
    run(c.steps);
    // Enter stores the in-cell text and ends the edit. The stored cell text is then compared.
    Key(VK_RETURN);
    EXPECT_EQ(doc->m_editing, kEditIdle) << c.name;
    EXPECT_EQ(TextAt(*doc->Workbook(), row++, 0), c.stored) << c.name;

    // A case with a null formula-bar value runs only in the in-cell editor.
    if (c.formulaBar == nullptr) continue;
    ::SetWindowTextA(frame.FormulaBar(), "");
    ::SetFocus(frame.FormulaBar());
    run(c.steps);
    char text[64] = {};
    ::GetWindowTextA(frame.FormulaBar(), text, sizeof text);
    EXPECT_STREQ(text, c.formulaBar) << c.name;
    // Typing in the formula bar does not open an in-cell edit, so the document stays idle.
    EXPECT_EQ(doc->m_editing, kEditIdle) << c.name;
  }
  EXPECT_TRUE(g_boxes.empty());
}

// Save (Ctrl+S, an accelerator still while the editor is open), auto-save
// and Close store the text still open in the editor first.
TEST_F(DocumentEditingTest, SaveAutoSaveAndCloseStoreTheOpenEditFirst) {
  const std::string path = FullPath("w32_open_edit.tlv");
  std::remove(path.c_str());
  // The path is set before Ctrl+S so that the Save As the new document needs gets a file.
  g_savePath = path;
  CChildFrame* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  FocusCell(doc, 0, 0);
  Type("saved");
  // Ctrl+S is an accelerator even while the editor is open. One save dialog follows, the typed
  // text is stored, and the document ends up unmodified.
  Key('S', VK_CONTROL);
  EXPECT_EQ(g_saveDialogs, 1);
  EXPECT_EQ(TextAt(*doc->Workbook(), 0, 0), "saved");
  EXPECT_FALSE(doc->IsModified());

  // The only change of the document is still in the editor.
  g_clock = 3000000;
  SetActivityClockForTesting(TestClock);
  FocusCell(doc, 1, 0);
  Type("auto");
  g_clock += 60;
  Options.AutoSave = 1;
  frame.PostMessage(WM_TIMER, CMainFrame::kTimerId);
  Pump();
  EXPECT_EQ(TextAt(*doc->Workbook(), 1, 0), "auto");
  EXPECT_FALSE(doc->IsModified());
  Options.AutoSave = 0;

  FocusCell(doc, 2, 0);
  Type("closed");
  // AnswerBox has no answer queued, so the save question is cancelled and the window stays. The
  // open text is stored anyway, and the editor is closed.
  Command(doc, ID_FILE_CLOSE);  // the question cancelled
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "Save changes to " + path + "?");
  EXPECT_EQ(TextAt(*doc->Workbook(), 2, 0), "closed");
  EXPECT_EQ(doc->m_editing, kEditIdle);
}

// The window regaining the focus hands it to the open editor, so the next
// character goes on the text; without an edit the view takes it.
TEST_F(DocumentEditingTest, TheOpenEditorKeepsTheFocusWhenTheWindowRegainsIt) {
  CChildFrame* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  FocusCell(doc, 0, 0);
  // "ab" is open in the editor. The focus then goes to the formula bar and back to the frame.
  Type("ab");
  ::SetFocus(frame.FormulaBar());
  ::SetFocus(frame.m_hWnd);
  // The "c" joins the open edit, making "abc". That shows the frame handed its focus back to the
  // editor.
  Type("c");
  Key(VK_RETURN);
  EXPECT_EQ(TextAt(*doc->Workbook(), 0, 0), "abc");
  ::SetFocus(frame.FormulaBar());
  ::SetFocus(frame.m_hWnd);
  // With no edit open, the regained focus goes to the first view.
  EXPECT_EQ(GetFocus(), doc->m_view[0].m_hWnd);
}

// F2 puts the caret before the cell's text, where Left ends the edit.
TEST_F(DocumentEditingTest, F2PutsTheCaretAtTheStart) {
  CChildFrame* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  // B1 holds 5.
  PutNumber(*doc->Workbook(), 0, 1, 5);
  FocusCell(doc, 0, 1);
  Key(VK_F2);
  // F2 put the caret before the 5, so the 1 makes "15".
  Type("1");
  Key(VK_LEFT);
  // The first Left moves the caret to the start; the second, at the start, ends the edit. The edit
  // stores 15 and moves the current cell to column A.
  Key(VK_LEFT);
  EXPECT_EQ(doc->m_editing, kEditIdle);
  EXPECT_EQ(NumberAt(*doc->Workbook(), 0, 1), 15);
  EXPECT_EQ(doc->m_view[0].m_selection.currentColumn, 0u);
}

// An edit that cannot begin (its drop-down list gets no window) starts
// nothing, so the next move stores no text cancelled earlier.
TEST_F(DocumentEditingTest, AnEditThatCannotBeginStoresNothingLater) {
  CChildFrame* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  CWorkBook& book = *doc->Workbook();
  // A drop-down list with one entry, and a style using it, applied to all of column B. An edit in
  // column B needs a list box.
  ASSERT_TRUE(book.dropDownLists[0].AppendEntry("Apple"));
  StyleRecord style = StyleRecord::Default();
  style.dropDown = {1, 0, 1, 1, 0};
  uint16_t index = 0;
  ASSERT_TRUE(book.styles.FindOrAddStyle(style, &index));
  book.activeWorksheet->format.columns[1].SetStyle(index);
  FocusCell(doc, 0, 0);
  // Text typed into A1 and cancelled with Escape; it must never be stored.
  Type("cancelled");
  Key(VK_ESCAPE);

  FocusCell(doc, 0, 1);
  {
    // Inside this scope every ListBox is refused. Typing x and pressing F2 each try to begin an
    // edit in B1 and fail, which makes two refusals and two out-of-memory boxes.
    WindowCreationRefusal refusal("ListBox");
    Type("x");
    Key(VK_F2);
    EXPECT_EQ(WindowCreationRefusal::Refused(), 2);
  }
  EXPECT_EQ(g_boxes, std::vector<std::string>(2, GetErrorText(kWorkbookOutOfMemory)));
  // The hook has gone by now. Down must not store anything: B1 stays empty and the document stays
  // unmodified, so no earlier text came back.
  Key(VK_DOWN);
  EXPECT_EQ(doc->m_editing, kEditIdle);
  EXPECT_EQ(book.activeWorksheet->cells.GetCell(0, 1), nullptr);
  EXPECT_FALSE(doc->IsModified());
}

// A document window that cannot be created, in its panes or as a window,
// is freed once, by one owner: its slot stays free and its file closed.
TEST_F(DocumentWindowTest, ADocumentWindowThatCannotBeCreatedIsFreedOnce) {
  // The saved file stays as the path for every open below. SavedWorkbookFile leaves no document
  // open.
  g_openPath = SavedWorkbookFile("w32_no_window.tlv", 0, 0, 4);
  // SysTreeView32 is the tree control of the document's panes, and TalveroDocument is the document
  // window's own class. Refusing either must make both New and Open fail.
  for (const char* refusedClass : {"SysTreeView32", "TalveroDocument"}) {
    g_boxes.clear();
    {
      WindowCreationRefusal refusal(refusedClass);
      frame.SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
      Pump();
      frame.SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
      Pump();
      EXPECT_EQ(WindowCreationRefusal::Refused(), 2) << refusedClass;
    }
    // After both failures no slot is taken, and two out-of-memory boxes have been shown.
    EXPECT_EQ(CountOpenDocuments(), 0u) << refusedClass;
    EXPECT_EQ(g_boxes, std::vector<std::string>(2, GetErrorText(kWorkbookOutOfMemory))) << refusedClass;
  }
  // With the hook gone, the same file opens into slot 0 and reads its 4. So the failed attempts
  // freed slot 0 and let go of the file.
  frame.SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
  Pump();
  CChildFrame* opened = frame.GetActiveChildFrame();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(OpenDocuments().slots[0].frame, opened);
  EXPECT_EQ(NumberAt(*opened->Workbook(), 0, 0), 4);
}

// Returns at most the buffer's size less one characters of the window's text.
std::string WindowText(HWND window) {
  char text[kEditCapacity + 2] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// Posts the characters and then Return straight to the formula bar, whatever holds the focus.
// Nothing runs until the caller pumps.
void TypeIntoFormulaBar(CMainFrame& frame, const char* text) {
  for (const char* c = text; *c != '\0'; ++c) PostMessageA(frame.FormulaBar(), WM_CHAR, static_cast<WPARAM>(*c), 0);
  PostMessageA(frame.FormulaBar(), WM_KEYDOWN, VK_RETURN, 0);
}

// One command item of a menu, with its enabled state and its text as the menu showed them.
struct MenuItem {
  UINT command;
  bool enabled;
  std::string text;
};

// The items of a pop-up and of its sub-menus as their owner shows them:
// each pop-up is prepared with WM_INITMENUPOPUP first, as the system does
// when it opens.
void CollectMenu(HWND owner, HMENU popup, std::vector<MenuItem>& items) {
  SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
  for (int i = 0; i < GetMenuItemCount(popup); ++i) {
    if (HMENU sub = GetSubMenu(popup, i)) {
      CollectMenu(owner, sub, items);
      continue;
    }
    const UINT state = GetMenuState(popup, i, MF_BYPOSITION);
    if ((state & MF_SEPARATOR) != 0) continue;
    char text[128] = {};
    GetMenuStringA(popup, i, text, sizeof text, MF_BYPOSITION);
    items.push_back({GetMenuItemID(popup, i), (state & (MF_GRAYED | MF_DISABLED)) == 0, text});
  }
}

// The menus the program tracks (context menu, toolbar drop-downs) are read
// instead of shown.
std::vector<MenuItem> g_tracked;
// Stands in for tracking a pop-up menu. It gathers the items into g_tracked, cleared first, and
// returns 0, so no command is chosen from it.
UINT CollectTrackedMenu(HMENU popup, UINT, int, int, HWND owner, const RECT*) {
  g_tracked.clear();
  CollectMenu(owner, popup, g_tracked);
  return 0;
}

// Every command a user can reach in a document window, from the menu bar,
// the cell context menu, the toolbars and their drop-down menus, is either
// disabled or taken by a handler of the frame or the document window.
TEST_F(DocumentWindowTest, EveryEnabledCommandOfTheMenusAndToolbarsReachesAHandler) {
  ASSERT_NE(NewDocument(), nullptr);
  // What Undo and Paste wait for is there: an edit and a text to paste.
  TypeIntoFormulaBar(frame, "1");
  Pump();
  ASSERT_TRUE(frame.GetActiveWorkbook()->undoHistory.CanUndo());
  // The clipboard gets "7" with its terminator, two bytes, so Paste has something to paste and is
  // enabled.
  if (OpenClipboard(frame.m_hWnd)) {
    EmptyClipboard();
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 2)) {
      lstrcpyA(static_cast<char*>(GlobalLock(block)), "7");
      GlobalUnlock(block);
      SetClipboardData(CF_TEXT, block);
    }
    CloseClipboard();
  }
  // UpdateUI refreshes the enabled states before the menus and buttons are read.
  frame.UpdateUI();
  // The modal dialogs that commands open end at once; the print sheet,
  // where it opens, is cancelled.
  DialogScriptStep cancel = {IDCANCEL, DialogAction::kPress, nullptr, 0};
  // The scripts without steps end their dialog at once. Only the print sheet gets a Cancel press.
  // The count handed to SetDialogScripts must match the nine entries.
  DialogScript endAtOnce[] = {{IDD_WIDTH_HEIGHT, nullptr, 0, false, false, 0},
                              {IDD_SORT, nullptr, 0, false, false, 0},
                              {IDD_STATISTICS, nullptr, 0, false, false, 0},
                              {IDD_DROP_DOWN_LISTS, nullptr, 0, false, false, 0},
                              {IDD_PROTECTION, nullptr, 0, false, false, 0},
                              {IDD_ABOUT, nullptr, 0, false, false, 0},
                              {IDD_PRINT_SHEET, &cancel, 1, false, false, 0},
                              {IDD_OPTIONS, nullptr, 0, false, false, 0},
                              {IDD_ADD_BOOKMARK, nullptr, 0, false, false, 0}};
  SetDialogScripts(endAtOnce, 9);
  // Exit ends the walk and help opens windows outside the program; their
  // handlers are the frame's own.
  const UINT notRun[] = {ID_APP_EXIT, ID_HELP_CONTENTS, ID_SUPPORT, ID_ONLINE_HELP};
  std::vector<std::string> unhandled;
  int sent = 0;
  // A command counts as handled when HandledCommandCount grows while it runs.
  const auto run = [&](UINT command, const std::string& where) {
    for (UINT skipped : notRun)
      if (command == skipped) return;
    const uint32_t before = HandledCommandCount();
    frame.SendMessage(WM_COMMAND, command, 0);
    Pump();
    ++sent;
    if (HandledCommandCount() == before) unhandled.push_back(where + " " + std::to_string(command));
    // Every command runs in a document window.
    if (frame.GetActiveChildFrame() == nullptr) NewDocument();
  };
  // Each item as the menu shows it when opened again for it.
  const auto walk = [&](const std::string& where, const auto& open) {
    // The menu is opened again before each item, because running a command can change the items
    // and their states. The walk stops when the index passes the count of the menu just opened.
    // For a menu of five items, indices 0 to 4 run and index 5 stops.
    for (size_t i = 0;; ++i) {
      const std::vector<MenuItem> items = open();
      if (i >= items.size()) break;
      if (items[i].enabled) run(items[i].command, where + " \"" + items[i].text + "\"");
    }
  };
  for (int top = 0; top < GetMenuItemCount(frame.Menu()); ++top) {
    walk("menu bar", [&] {
      std::vector<MenuItem> items;
      CollectMenu(frame.m_hWnd, GetSubMenu(frame.Menu(), top), items);
      return items;
    });
  }
  SetTrackPopupMenuFunction(CollectTrackedMenu);
  // A right-click in the first view at client point (40, 60), turned into the screen coordinates
  // WM_CONTEXTMENU carries. The context menu it tracks is read by CollectTrackedMenu.
  walk("cell context menu", [&] {
    CChildFrame* doc = frame.GetActiveChildFrame();
    POINT p{40, 60};
    ::ClientToScreen(doc->m_view[0].m_hWnd, &p);
    doc->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(doc->m_view[0].m_hWnd), MAKELPARAM(p.x, p.y));
    return g_tracked;
  });
  const HWND toolbars[] = {frame.MainToolBar(), frame.SecondaryToolBar(), frame.FindToolBar(),
                           frame.PreviewToolBar()};
  for (HWND toolbar : toolbars) {
    const int count = static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      TBBUTTON button{};
      SendMessageA(toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
      const UINT command = static_cast<UINT>(button.idCommand);
      // TB_GETBUTTON gives the button at each index. Separators and buttons disabled by
      // TB_ISBUTTONENABLED, which takes the command, are skipped.
      if ((button.fsStyle & BTNS_SEP) != 0 || !SendMessageA(toolbar, TB_ISBUTTONENABLED, command, 0)) continue;
      const std::string where = "button " + std::to_string(command);
      // A whole drop-down button only opens its menu.
      if ((button.fsStyle & BTNS_WHOLEDROPDOWN) == 0) run(command, where);
      // Only a button with a drop-down has a menu to walk. TBN_DROPDOWN sent to the frame makes it
      // track that menu into g_tracked.
      if ((button.fsStyle & (BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN)) == 0) continue;
      walk(where + " menu", [&] {
        g_tracked.clear();
        NMTOOLBARA drop{};
        drop.hdr.hwndFrom = toolbar;
        drop.hdr.code = TBN_DROPDOWN;
        drop.iItem = static_cast<int>(command);
        frame.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&drop));
        return g_tracked;
      });
    }
  }
  // The real menu tracking and the dialogs are restored before the checks.
  SetTrackPopupMenuFunction(nullptr);
  SetDialogScripts(nullptr, 0);
  // The region commands leave the user's locale in force.
  ApplyRegionalSettings(kRegionGeneric, true);
  // The streamed list is built by a lambda called on the spot. As a gtest message it is built only
  // on failure, one line per unhandled command.
  EXPECT_TRUE(unhandled.empty()) << [&] {
    std::string list;
    for (const std::string& item : unhandled) list += item + "\n";
    return list;
  }();
  // The walk ran the built commands: files, panes, splits, windows, the find
  // bar, bookmarks, recent texts and the formula bar among them.
  EXPECT_GT(sent, 25);
}

// The formula bar shows the active cell as editing starts from it: a
// percentage shown rounded comes back whole, so Enter there without a change
// leaves the cell's value exactly as it was.
TEST_F(DocumentWindowTest, FormulaBarShowsTheActiveCellAsEditingStartsFromIt) {
  CChildFrame* doc = NewDocument();
  CWorkBook& book = *doc->Workbook();
  CDocumentView* view = doc->GetActiveView();
  // A2 holds 2.5. ClickCell takes the column before the row.
  PutNumber(book, 1, 0, 2.5);
  ClickCell(view, 0, 1);
  EXPECT_EQ(WindowText(frame.FormulaBar()), "2.5");
  ClickCell(view, 3, 3);
  EXPECT_EQ(WindowText(frame.FormulaBar()), "");
  ClickCell(view, 0, 0);
  // "12.345%" goes into A1 as the number 0.12345, compared exactly.
  TypeIntoFormulaBar(frame, "12.345%");
  Pump();
  ASSERT_EQ(NumberAt(book, 0, 0), 0.12345);
  EXPECT_NE(WindowText(frame.FormulaBar()), "");
  // Enter with no change must leave exactly 0.12345. The bar's text has to give the value in full,
  // not the percentage as displayed.
  PostMessageA(frame.FormulaBar(), WM_KEYDOWN, VK_RETURN, 0);
  Pump();
  EXPECT_EQ(NumberAt(book, 0, 0), 0.12345);

  // While editing is locked the bar keeps what the user put there.
  Options.LockEdit = 1;
  // With LockEdit set, a click on another cell leaves the user's "kept" in the bar.
  SetWindowTextA(frame.FormulaBar(), "kept");
  ClickCell(view, 0, 1);
  EXPECT_EQ(WindowText(frame.FormulaBar()), "kept");
}

// Text typed into the formula bar goes, with Enter, into every selected
// cell; one Undo takes it all back.
TEST_F(DocumentWindowTest, EnterInTheFormulaBarFillsTheSelectionWithOneUndoStep) {
  CChildFrame* doc = NewDocument();
  CWorkBook& book = *doc->Workbook();
  CDocumentView* view = doc->GetActiveView();
  PutNumber(book, 1, 0, 2.5);
  // A click on B1 and a shift-click on C2 select B1:C2.
  ClickCell(view, 1, 0);
  ClickCell(view, 2, 1, MK_SHIFT);
  const int32_t steps = book.undoHistory.Current();
  // Every cell must cache 5, which is 2.5 times 2, so each formula reads A2 itself. A reference
  // shifted cell by cell would read empty cells in the lower row and the right column.
  TypeIntoFormulaBar(frame, "=A2*2");
  Pump();
  for (uint32_t row = 0; row <= 1; ++row) {
    for (uint16_t column = 1; column <= 2; ++column) {
      const CellRecord* cell = book.activeWorksheet->cells.GetCell(row, column);
      ASSERT_NE(cell, nullptr) << row << "," << column;
      EXPECT_TRUE(cell->IsFormula());
      EXPECT_EQ(cell->CachedNumber(), 5) << row << "," << column;
    }
  }
  // The four cells are one undo step. The text also goes to the top of the recent cell texts and
  // stays in the bar.
  EXPECT_EQ(book.undoHistory.Current(), steps + 1);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_STREQ(Options.Lists->recentCellTexts[0], "=A2*2");
  EXPECT_EQ(WindowText(frame.FormulaBar()), "=A2*2");
  ASSERT_TRUE(book.UndoStep());
  EXPECT_EQ(book.activeWorksheet->cells.GetCell(0, 1), nullptr);
  EXPECT_EQ(book.activeWorksheet->cells.GetCell(1, 2), nullptr);
}

// The View menu's pane and split checks and the tree button's picture
// follow the window; Auto Row Height is checked while no selected row has a
// fixed height.
TEST_F(DocumentWindowTest, PaneSplitAndRowHeightChecksFollowTheWindow) {
  CChildFrame* doc = NewDocument();
  // The third and fifth menus of the bar, the ones holding the pane and split items and Auto Row
  // Height.
  HMENU viewMenu = GetSubMenu(frame.Menu(), 2);
  HMENU formatMenu = GetSubMenu(frame.Menu(), 4);
  // WM_INITMENUPOPUP goes to the frame first, so the checks reflect the window at this moment.
  const auto checked = [&](HMENU menu, UINT command) {
    frame.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    return (GetMenuState(menu, command, MF_BYCOMMAND) & MF_CHECKED) != 0;
  };
  // TB_GETBITMAP gives the image index of the tree button. It is 1 while the tree is hidden and 0
  // once it is shown.
  const auto treeImage = [&] { return SendMessageA(frame.SecondaryToolBar(), TB_GETBITMAP, ID_VIEW_TREE, 0); };
  EXPECT_FALSE(checked(viewMenu, ID_VIEW_TREE));
  EXPECT_FALSE(checked(viewMenu, ID_VIEW_INSPECT));
  EXPECT_EQ(treeImage(), 1);
  Command(doc, ID_VIEW_TREE);
  Command(doc, ID_VIEW_INSPECT);
  EXPECT_TRUE(checked(viewMenu, ID_VIEW_TREE));
  EXPECT_TRUE(checked(viewMenu, ID_VIEW_INSPECT));
  EXPECT_EQ(treeImage(), 0);

  struct Step {
    UINT command;
    bool horizontal;
    bool vertical;
  } steps[] = {{ID_SPLIT_HORIZONTALLY, true, false},
               {ID_SPLIT_VERTICALLY, false, true},
               {ID_SPLIT_VERTICALLY, false, false}};
  // Each step checks the split items after one command. Two vertical commands in a row end with
  // neither item checked.
  for (const Step& step : steps) {
    Command(doc, step.command);
    EXPECT_EQ(checked(viewMenu, ID_SPLIT_HORIZONTALLY), step.horizontal) << step.command;
    EXPECT_EQ(checked(viewMenu, ID_SPLIT_VERTICALLY), step.vertical) << step.command;
  }

  CDocumentView* view = doc->GetActiveView();
  // Row index 2, the third row, gets a fixed height.
  ASSERT_TRUE(doc->Workbook()->activeWorksheet->format.rows.SetRow(2, 30, true));
  ClickCell(view, 0, 0);
  ClickCell(view, 0, 1, MK_SHIFT);
  // A1:A2 does not reach the fixed row, so Auto Row Height is checked. A1:A4 includes it and
  // clears the check.
  EXPECT_TRUE(checked(formatMenu, ID_AUTO_ROW_HEIGHT));
  ClickCell(view, 0, 3, MK_SHIFT);
  EXPECT_FALSE(checked(formatMenu, ID_AUTO_ROW_HEIGHT));
}

TEST_F(DocumentWindowTest, SaveAsTextThenOpenReadsTheSameCells) {
  CChildFrame* doc = NewDocument();
  CWorkBook& book = *doc->Workbook();
  PutNumber(book, 0, 0, 1.5);
  PutText(book, 0, 1, "a;b");
  PutText(book, 2, 2, "caf\xE9");
  const std::string path = FullPath("w32_story.csv");
  std::remove(path.c_str());
  // Semicolons, ANSI.
  const DialogScriptStep steps[] = {{IDC_KIND_COMBO, DialogAction::kSelectItem, nullptr, 3},
                                    {IDC_ENCODING_COMBO, DialogAction::kSelectItem, nullptr, 1},
                                    {IDOK, DialogAction::kPress, nullptr, 0}};
  DialogScript options = {IDD_SAVE_TEXT_FILE, steps, 3, false, false, 0};
  // Filter 2 is text. The script picks item 3 of the kind list and item 1 of the encoding list,
  // then presses OK.
  SaveAsWithDialog(doc, path, 2, &options);
  ASSERT_TRUE(options.ran);
  EXPECT_TRUE(g_boxes.empty());
  // Saved into another kind, the document shows what the file holds.
  EXPECT_EQ(book.sourceFormat, kFormatText);
  EXPECT_STREQ(book.activeWorksheet->name, "w32_story.csv");
  EXPECT_EQ(NumberAt(book, 0, 0), 1.5);
  EXPECT_EQ(TextAt(book, 2, 2), "caf\xE9");
  Command(doc, ID_FILE_CLOSE);
  // Row 1 quotes "a;b" because it holds the separator. Row 2 is an empty line. Row 3 has two empty
  // fields before its text, and no line break follows it.
  EXPECT_EQ(ReadAll(path), "1.5;\"a;b\"\r\n\r\n;;caf\xE9");

  // The same steps answer the open dialog, so the file is read with the separator it was written
  // with.
  options = DialogScript{IDD_OPEN_TEXT_FILE, steps, 3, false, false, 0};
  CChildFrame* opened = OpenWithDialog(path, 2, &options);
  ASSERT_TRUE(options.ran);
  ASSERT_NE(opened, nullptr);
  CWorkBook& read = *opened->Workbook();
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(read.sourceFormat, kFormatText);
  EXPECT_EQ(NumberAt(read, 0, 0), 1.5);
  EXPECT_EQ(TextAt(read, 0, 1), "a;b");
  EXPECT_EQ(TextAt(read, 2, 2), "caf\xE9");
  EXPECT_EQ(Title(opened->m_hWnd), path + " - \\w32_story.csv");
}

TEST_F(DocumentWindowTest, SaveAsDBaseIVThenOpenReadsTheTableWithItsMemos) {
  CChildFrame* doc = NewDocument();
  CWorkBook& book = *doc->Workbook();
  // Row 1 holds the field names. A 300-character text, meant for a memo field, needs the .dbt file
  // next to the table.
  PutText(book, 0, 0, "NAME");
  PutText(book, 0, 1, "AMOUNT");
  PutText(book, 0, 2, "NOTE");
  PutText(book, 1, 0, "Ann");
  PutNumber(book, 1, 1, 12.25);
  PutText(book, 1, 2, std::string(300, 'n'));
  PutText(book, 2, 0, "Bob");
  PutNumber(book, 2, 1, -3);
  const std::string path = FullPath("w32_story.dbf");
  const std::string memoPath = FullPath("w32_story.dbt");
  std::remove(path.c_str());
  std::remove(memoPath.c_str());
  const DialogScriptStep ok[] = {{IDOK, DialogAction::kPress, nullptr, 0}};
  DialogScript description = {IDD_XBASE_FILE, ok, 1, false, false, 0};
  SaveAsWithDialog(doc, path, 5, &description);
  ASSERT_TRUE(description.ran);
  EXPECT_TRUE(g_boxes.empty());
  // The document takes on the dBase kind it was saved as, and the 300 characters come back whole.
  EXPECT_EQ(book.sourceFormat, kFormatXBaseFirst + 1);
  EXPECT_EQ(book.xbaseTable.header[0], 0x8B);
  EXPECT_EQ(TextAt(book, 1, 2), std::string(300, 'n'));
  Command(doc, ID_FILE_CLOSE);
  // The memo file is written beside the table.
  EXPECT_FALSE(ReadAll(memoPath).empty());

  description = DialogScript{IDD_XBASE_FILE, ok, 1, false, false, 0};
  CChildFrame* opened = OpenWithDialog(path, 5, &description);
  ASSERT_TRUE(description.ran);
  ASSERT_NE(opened, nullptr);
  CWorkBook& read = *opened->Workbook();
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(read.sourceFormat, kFormatXBaseFirst + 1);
  EXPECT_EQ(TextAt(read, 0, 1), "AMOUNT");
  EXPECT_EQ(TextAt(read, 2, 0), "Bob");
  EXPECT_EQ(NumberAt(read, 1, 1), 12.25);
  EXPECT_EQ(NumberAt(read, 2, 1), -3);
  EXPECT_EQ(TextAt(read, 1, 2), std::string(300, 'n'));
}

// What a typed formula should give: a number (within a relative tolerance
// where the runtime's mathematics computed it) or a text.
struct Expected {
  const char* typed;
  double number;
  const char* text;
  double tolerance;
};

// Formulas typed into a new workbook with the functions installed as the
// program installs them at start-up; the values are read from the workbook.
class TypedFormulasTest : public DocumentEditingTest {
 protected:
  // The frame comes first from the base SetUp, then the function library, then one new document
  // for the test. An ASSERT that fails here stops the test before its body runs.
  void SetUp() override {
    DocumentEditingTest::SetUp();
    ASSERT_TRUE(InstallFunctionLibrary());
    doc = NewDocument();
    ASSERT_NE(doc, nullptr);
  }
  // Types the texts from (column, first row) down, each ended with Enter.
  void TypeColumn(uint32_t column, uint32_t firstRow, const std::vector<const char*>& texts) {
    for (uint32_t i = 0; i < texts.size(); ++i) {
      FocusCell(doc, firstRow + i, column);
      Type(texts[i]);
      Key(VK_RETURN);
    }
  }
  // The value the cell shows, formula or spilled value.
  void ExpectValue(uint32_t column, uint32_t row, const Expected& expected) {
    // SCOPED_TRACE labels every failure below with the typed formula.
    SCOPED_TRACE(expected.typed);
    const CellRecord* cell = doc->Workbook()->activeWorksheet->cells.GetCell(row, static_cast<uint16_t>(column));
    ASSERT_NE(cell, nullptr);
    // Error code 0 is required; a cell in error would otherwise be read as a value.
    ASSERT_EQ(cell->ErrorCode(), 0);
    if (expected.text != nullptr) {
      const bool formula = cell->IsFormula();
      ASSERT_TRUE(formula ? cell->HasCachedText() : cell->IsText());
      EXPECT_EQ(formula ? std::string(cell->CachedText(), cell->CachedTextLength())
                        : std::string(cell->Text(), cell->TextLength()),
                expected.text);
      return;
    }
    // A formula's value is its cached number; a plain cell's value is its own number. For 7.14
    // with tolerance 1e-15 the allowed error is about 7.1e-15.
    const double value = cell->IsFormula() ? cell->CachedNumber() : cell->Number();
    EXPECT_NEAR(value, expected.number, expected.tolerance * std::fabs(expected.number));
  }

  CChildFrame* doc = nullptr;
};

// A1:A3 hold 1, 2 and 3; the formulas fill A4 down. For example, COUNT gives 3 and COUNTIF(">1")
// gives 2, so the second formula is 5. SQRT(16) is 4 and ROUND(PI(),2) is 3.14, together 7.14.
TEST_F(TypedFormulasTest, EveryFamilyAnswersThroughTheKeyboard) {
  TypeColumn(0, 0, {"1", "2", "3"});
  // The DATE formula lands in A10, so YEAR(A10)+MONTH(A10) is 2024+3=2027. PMT(0.1,2,-1000) is
  // 100/(1-1.1^-2), about 576.19. HEX2DEC("FF") is 255 and BIN2DEC("101") is 5, making 260.
  const Expected kFormulas[] = {
      {"=SUM(A1:A3)", 6, nullptr, 0},
      {"=COUNT(A1:A3)+COUNTIF(A1:A3,\">1\")", 5, nullptr, 0},
      {"=SQRT(16)+ROUND(PI(),2)", 7.14, nullptr, 1e-15},
      {"=CONCATENATE(\"Tal\",UPPER(\"vero\"))", 0, "TalVERO", 0},
      {"=IF(AND(A1>0,A2<5),\"yes\",\"no\")", 0, "yes", 0},
      {"=MATCH(3,A1:A3,0)+VLOOKUP(2,A1:A3,1,0)", 5, nullptr, 0},
      {"=DATE(2024,3,15)", 0, "2024-03-15", 0},
      {"=YEAR(A10)+MONTH(A10)", 2027, nullptr, 0},
      {"=PMT(0.1,2,-1000,,)", 576.190476190476, nullptr, 1e-14},
      {"=HEX2DEC(\"FF\")+BIN2DEC(\"101\")", 260, nullptr, 0},
      {"=AVERAGE(A1:A3)+STDEV(A1:A3)", 3, nullptr, 1e-15},
      {"=NORMSDIST(1)", 0.841344746068543, nullptr, 1e-12},
  };
  std::vector<const char*> typed;
  for (const Expected& formula : kFormulas) typed.push_back(formula.typed);
  TypeColumn(0, 3, typed);
  // The element count comes from sizeof, so the loop follows the table as it grows.
  for (uint32_t i = 0; i < sizeof kFormulas / sizeof kFormulas[0]; ++i) ExpectValue(0, 3 + i, kFormulas[i]);

  // Array formulas spill their results below them.
  TypeColumn(2, 0, {"=MMULT({1,2;3,4},{1;1})"});
  TypeColumn(2, 3, {"=LPROG({2,1,1;1,1,3},{1;0},{5;10},{4;2;2},1,,)"});
  const double kProduct[] = {3, 7};
  for (uint32_t row = 0; row < 2; ++row) ExpectValue(2, row, {"MMULT", kProduct[row], nullptr, 0});
  const double kOptimum[] = {1, 0, 3};
  // LPROG's three results spill into C4:C6 and are compared with a relative tolerance of 1e-12.
  for (uint32_t row = 0; row < 3; ++row) ExpectValue(2, 3 + row, {"LPROG", kOptimum[row], nullptr, 1e-12});
  EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// J1 reads what K2's array formula spills into K3; typed after J1 and typed
// again, K2 gives J1 its value in the one recalculation the entry runs.
TEST_F(TypedFormulasTest, AFormulaReadingASpilledValueShowsItAtOnce) {
  // J1 reads K3 before anything is there. K2's {7;8} then spills 8 into K3, which J1 must show at
  // once.
  TypeColumn(9, 0, {"=K3"});
  TypeColumn(10, 1, {"={7;8}"});
  ExpectValue(9, 0, {"J1 after K2", 8, nullptr, 0});
  // The longer array puts 9 in K3 and spills 10 into K4. J1 follows in the same recalculation.
  TypeColumn(10, 1, {"={7;9;10}"});
  ExpectValue(9, 0, {"J1 after K2 again", 9, nullptr, 0});
  ExpectValue(10, 3, {"K4", 10, nullptr, 0});
  EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

}  // namespace
