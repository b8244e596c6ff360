// Copy, cut, paste and delete of the document window, with the paste ring
// that every document shares. Copies go into the ring; the Windows clipboard
// receives the selection as text for other programs and the private format
// that tells a later paste to take the ring's newest entry. Text from other
// programs is pasted as typed input.

#include "app/document/child_frame.h"

#include <cstdio>
#include <cstring>

#include "app/clipboard/clipboard_format.h"
#include "app/clipboard/clipboard_ring.h"
#include "app/clipboard/copy_entry.h"
#include "app/clipboard/range_text.h"
#include "app/clipboard/ring_paste.h"
#include "app/frame/main_frame.h"
#include "app/tree/tree_edits.h"
#include "core/edit/array_result_cover.h"
#include "core/edit/undoable_delete.h"
#include "platform/ui/wait_cursor.h"
#include "view/draw_context/screen_measurer.h"

namespace {

// "Can't open the Clipboard"
constexpr uint8_t kClipboardBusy = 110;

UndoRange SelectionOf(const CDocumentView& view) {
  const SelectionRange s = view.Selection();
  return UndoRange{static_cast<uint16_t>(s.firstColumn), s.firstRow, static_cast<uint16_t>(s.lastColumn), s.lastRow};
}

bool Held(int key) { return ::GetKeyState(key) < 0; }

// The blocks a copy makes for the clipboard, freed unless the clipboard
// took them.
struct ClipboardBlocks {
  HGLOBAL text = nullptr;
  HGLOBAL index = nullptr;

  ClipboardBlocks() = default;
  ~ClipboardBlocks() {
    if (text != nullptr) ::GlobalFree(text);
    if (index != nullptr) ::GlobalFree(index);
  }
  ClipboardBlocks(const ClipboardBlocks&) = delete;
  ClipboardBlocks& operator=(const ClipboardBlocks&) = delete;
};

HGLOBAL NewGlobal(uint64_t bytes, UINT flags = 0) {
  return bytes <= SIZE_MAX ? ::GlobalAlloc(GMEM_MOVEABLE | flags, static_cast<SIZE_T>(bytes)) : nullptr;
}

// The clipboard owns a block it took; one it refused is freed with the rest.
void PutOnClipboard(UINT format, HGLOBAL* block) {
  if (*block != nullptr && ::SetClipboardData(format, *block) != nullptr) *block = nullptr;
}

// The edit control of the frame's name box or formula bar when it has the
// focus: edit commands are its own there.
HWND FocusedBarEdit(CMainFrame* frame) {
  const HWND focus = ::GetFocus();
  if (frame == nullptr || focus == nullptr) return nullptr;
  if (focus == frame->FormulaBar() || focus == frame->NameBox() || ::IsChild(frame->NameBox(), focus)) return focus;
  return nullptr;
}

}  // namespace

bool CChildFrame::RouteEditToControl(UINT message) {
  if (HWND edit = FocusedBarEdit(m_owner)) {
    ::SendMessageA(edit, message, 0, 0);
    return true;
  }
  CDocumentView* view = GetActiveView();
  if (m_editing != kEditInCell || view == nullptr) return false;
  view->m_editor.SendMessage(message);
  // A pasted text may need more room than the editor had.
  if (message == WM_PASTE) view->PlaceEditor();
  return true;
}

bool CChildFrame::OnEditCopy() {
  if (RouteEditToControl(WM_COPY)) return true;
  CDocumentView* view = GetActiveView();
  CWorkSheet* sheet = m_workbook.activeWorksheet;
  if (view == nullptr || sheet == nullptr) return false;
  WaitCursor wait;
  CWorkSheetTree::CTreeItem* treeItem = FocusInTree() ? SelectedTreeWorkbookItem() : nullptr;
  ContainerRecord* container = treeItem == nullptr && view->m_selectedContainer != 0
                                   ? view->FindContainer(view->m_selectedContainer)
                                   : nullptr;
  // A selected container would go as its picture, which only the container
  // painter can make; until it can, the clipboard names the ring slot alone,
  // so that Paste still brings the container back.
  const bool withText =
      view->m_selectedContainer == 0 || view->FindContainer(view->m_selectedContainer) == nullptr;
  // A refused copy changes neither the ring nor the clipboard, so that the
  // next Paste still brings what the clipboard held before.
  RingCopy copy(ClipboardRing(), &m_workbook);
  uint64_t length = 0;
  uint8_t error = 0;
  if (!MakeCopyEntry(copy, &m_workbook, sheet, SelectionOf(*view), treeItem, container, withText, &length, &error)) {
    ShowError(error);
    return false;
  }
  // What the copy made goes before the message shows.
  if (const uint8_t refused = PutRingEntryOnClipboard(copy, withText, length)) {
    copy.Discard();
    ShowError(refused);
    return false;
  }
  RefreshFrameUI();
  return true;
}

uint8_t CChildFrame::PutRingEntryOnClipboard(RingCopy& copy, bool withText, uint64_t textLength) {
  CDocumentView* view = GetActiveView();
  CWorkSheet* sheet = m_workbook.activeWorksheet;
  if (view == nullptr || sheet == nullptr) return kWorkbookInvalidCacheIndex;
  ClipboardBlocks blocks;
  blocks.index = NewGlobal(kPrivateClipboardBlockSize, GMEM_ZEROINIT);
  if (withText) blocks.text = NewGlobal(textLength + 1);
  bool made = blocks.index != nullptr && (!withText || blocks.text != nullptr);
  if (made && withText) {
    char* text = static_cast<char*>(::GlobalLock(blocks.text));
    made = text != nullptr && WriteRangeText(&m_workbook, sheet, SelectionOf(*view), text, textLength + 1);
    if (text != nullptr) ::GlobalUnlock(blocks.text);
  }
  if (!made) return kWorkbookOutOfMemory;
  if (!::OpenClipboard(m_owner != nullptr ? m_owner->m_hWnd : m_hWnd)) return kClipboardBusy;
  if (!copy.Take()) {
    ::CloseClipboard();
    return m_workbook.error;
  }
  if (char* digits = static_cast<char*>(::GlobalLock(blocks.index))) {
    std::snprintf(digits, kPrivateClipboardBlockSize, "%d", static_cast<int>(ClipboardRing().Current()));
    ::GlobalUnlock(blocks.index);
  }
  ::EmptyClipboard();
  PutOnClipboard(CF_TEXT, &blocks.text);
  PutOnClipboard(PrivateClipboardFormat(), &blocks.index);
  ::CloseClipboard();
  return 0;
}

void CChildFrame::OnEditCut() {
  if (RouteEditToControl(WM_CUT)) return;
  // A cut whose copy was refused takes nothing.
  if (!OnEditCopy()) return;
  // Cut takes the cells whatever keys gave it: Ctrl+X holds Ctrl, which for
  // Delete means the formats alone.
  DeleteSelection(false);
}

void CChildFrame::OnEditPaste() {
  if (RouteEditToControl(WM_PASTE)) return;
  WaitCursor wait;
  if (!::OpenClipboard(m_owner != nullptr ? m_owner->m_hWnd : m_hWnd)) {
    ShowError(kClipboardBusy);
    return;
  }
  const UndoHistory& ring = ClipboardRing();
  if (::IsClipboardFormatAvailable(PrivateClipboardFormat()) && ring.Current() >= 0) {
    PasteRingEntry(ring.Current());
  } else if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
    // The block's size bounds a text that another program left without its NUL.
    if (const char* text = static_cast<const char*>(::GlobalLock(data))) {
      const size_t size = ::GlobalSize(data);
      const void* end = std::memchr(text, '\0', size);
      PasteText(text, end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - text) : size);
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  CompleteEdit();
}

void CChildFrame::OnPasteRingEntry(int32_t slot) {
  EndOpenEdit();
  WaitCursor wait;
  PasteRingEntry(slot);
  CompleteEdit();
}

void CChildFrame::PasteRingEntry(int32_t slot) {
  CDocumentView* view = GetActiveView();
  UndoHistory& ring = ClipboardRing();
  if (view == nullptr || slot < 0 || slot >= kUndoScratchRecord) return;
  const UndoRange selection = SelectionOf(*view);
  switch (ring.Record(slot).storageKind) {
    case kUndoOwnsCells:
    case kUndoOwnsFormats:
    case kUndoOwnsCellsAndFormats: {
      ScreenMeasurer screen;
      UndoRange target{};
      // Shift pastes the cells without their formats.
      if (!PasteRingRange(ring, slot, &m_workbook, screen.Measurer(), selection, Held(VK_SHIFT), &target)) {
        ShowError(m_workbook.error);
        return;
      }
      view->UpdateScrollRanges(true, true);
      InvalidateCellRange(target.firstColumn, target.lastColumn, target.firstRow, target.lastRow);
      return;
    }
    case kUndoOwnsContainer: {
      ContainerRecord* pasted =
          PasteRingContainer(ring, slot, &m_workbook, selection.firstColumn, selection.firstRow);
      if (pasted == nullptr) {
        ShowError(m_workbook.error);
        return;
      }
      if (view->m_selectedContainer != 0) view->RedrawContainer(view->m_selectedContainer, true);
      view->m_selectedContainer = pasted->header.id;
      view->RedrawContainer(pasted->header.id, true);
      view->SyncOtherPane();
      return;
    }
    case kUndoOwnsItems: {
      CWorkSheetTree::CTreeItem* copy = PasteRingItems(ring, slot, &m_workbook, SelectedTreeWorkbookItem());
      if (copy == nullptr) {
        ShowError(m_workbook.error);
        return;
      }
      if (ShowInsertedTreeItem(copy)) view->SyncOtherPane();
      return;
    }
  }
}

void CChildFrame::PasteText(const char* text, size_t length) {
  CDocumentView* view = GetActiveView();
  if (view == nullptr) return;
  const UndoRange selection = SelectionOf(*view);
  PastedBlock block;
  if (!ParsePastedText(&m_workbook, text, length, selection.firstColumn, selection.firstRow, &block)) {
    ShowError(kWorkbookOutOfMemory);
    return;
  }
  ScreenMeasurer screen;
  UndoRange target{};
  if (!PasteTextBlock(block, &m_workbook, screen.Measurer(), selection, &target)) {
    ShowError(m_workbook.error);
    return;
  }
  view->UpdateScrollRanges(true, true);
  InvalidateCellRange(target.firstColumn, target.lastColumn, target.firstRow, target.lastRow);
}

void CChildFrame::OnEditDelete() {
  // Ctrl takes the formats alone, else the cells alone.
  DeleteSelection(Held(VK_CONTROL));
}

void CChildFrame::DeleteSelection(bool formats) {
  if (RouteEditToControl(WM_CLEAR)) return;
  CDocumentView* view = GetActiveView();
  WaitCursor wait;
  CWorkSheet* sheet = m_workbook.activeWorksheet;
  const bool focusInView = view != nullptr && ::GetFocus() == view->m_hWnd;
  CWorkSheetTree::CTreeItem* treeItem = FocusInTree() ? SelectedTreeWorkbookItem() : nullptr;
  if (treeItem != nullptr) {
    if (RemoveTreeItem(&m_workbook, treeItem)) {
      DeleteTreeItem(treeItem);
      if (m_workbook.activeWorksheet != nullptr) SelectTreeItem(m_workbook.activeWorksheet);
    } else {
      ShowError(m_workbook.error);
    }
  } else if (focusInView && sheet != nullptr && view->m_selectedContainer != 0) {
    if (ContainerRecord* container = view->FindContainer(view->m_selectedContainer)) {
      view->RedrawContainer(container->header.id, true);
      view->m_selectedContainer = 0;
      sheet->RemoveContainer(container);
      m_workbook.undoHistory.RecordContainerRemoved(&m_workbook, container);
    }
  } else if (focusInView && sheet != nullptr) {
    const UndoRange range = SelectionOf(*view);
    // A cleared array formula takes its result with it, also outside the
    // selection: all of it is painted again.
    const CellRange reach =
        CoverArrayResults(sheet->cells, CellRange{range.firstColumn, range.firstRow, range.lastColumn, range.lastRow});
    if (!DeleteSelectionWithUndo(&m_workbook, range, formats)) {
      ShowError(m_workbook.error);
      return;
    }
    ScreenMeasurer screen;
    CWorkSheet::AutoRowHeights(&m_workbook, screen.Measurer(), sheet, range.firstRow, range.lastRow);
    view->UpdateScrollRanges(true, true);
    InvalidateCellRange(reach.firstColumn, reach.lastColumn, reach.firstRow, reach.lastRow);
  }
  CompleteEdit();
}
