// A client's PutValue of a text over a whole column near the memory bound
// (lowered to a column and a third of the text): a second column beside it
// is refused at once with nothing changed, and a request whose pages the
// heap refuses part way leaves the range as it was, the cells it replaced
// included. PutStyleID over a whole column is counted the same way.

#include "automation/objects/aworkbook_win32.h"

#include <gtest/gtest.h>

#include <string>

#include "services/settings/global_options.h"
#include "tests/core/allocation_limit.h"
#include "tests/core/bulk_budget_limit.h"

namespace {

struct Text {
  explicit Text(const std::string& text) : bstr(SysAllocString(std::wstring(text.begin(), text.end()).c_str())) {}
  ~Text() { SysFreeString(bstr); }
  operator BSTR() const { return bstr; }
  BSTR bstr;
};

VARIANT TextValue(const wchar_t* text) {
  VARIANT value;
  VariantInit(&value);
  V_VT(&value) = VT_BSTR;
  V_BSTR(&value) = SysAllocString(text);
  return value;
}

class PutValueBound : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    SetDefaultOptions(Options);
    ASSERT_EQ(CreateObjectOf<CAWorkbook>(IID_IWorksheet, reinterpret_cast<void**>(&sheet)), S_OK);
    book = static_cast<CAWorkbook*>(sheet);
    ASSERT_EQ(sheet->NewDocument(), S_OK);
  }
  void TearDown() override {
    sheet->Release();
    CoUninitialize();
  }
  std::string TextAt(uint32_t row, uint16_t column) {
    const CellRecord* cell = book->activeWorksheet->cells.GetCell(row, column);
    return cell != nullptr && cell->IsText() ? std::string(cell->Text(), cell->TextLength()) : "?";
  }
  uint64_t CellCount() {
    uint64_t cells = 0;
    ForEachRecord(book->activeWorksheet->cells, [&](const CellRecord&) { return ++cells, true; });
    return cells;
  }

  IWorksheet* sheet = nullptr;
  CAWorkbook* book = nullptr;
};

TEST_F(PutValueBound, SecondColumnIsRefusedAtOnceAndAFailurePartWayLosesNothing) {
  VARIANT old = TextValue(L"old");
  ASSERT_EQ(sheet->PutValue(Text("$E$1:$E$3000"), old), S_OK);
  VARIANT text = TextValue(L"column");
  const uint64_t columnPages = CellStore::BlocksForRecords(uint64_t(kMaxRow) + 1, kTextCellHeadSize + 6);
  BulkBudgetLimit limit(uint32_t(columnPages * 4 / 3));
  const std::string columnB = "$B$1:$B$" + std::to_string(uint64_t(kMaxRow) + 1);
  const std::string columnE = "$E$1:$E$" + std::to_string(uint64_t(kMaxRow) + 1);
  ASSERT_EQ(sheet->PutValue(Text(columnB), text), S_OK);
  const uint64_t cells = CellCount();
  EXPECT_EQ(cells, uint64_t(kMaxRow) + 1 + 3000);

  const uint64_t changes = book->activeWorksheet->cells.ChainChanges();
  EXPECT_EQ(sheet->PutValue(Text(columnE), text), E_OUTOFMEMORY);
  EXPECT_EQ(sheet->PutFormula(Text(columnE), Text("=1")), E_OUTOFMEMORY);
  EXPECT_EQ(book->activeWorksheet->cells.ChainChanges(), changes);
  EXPECT_EQ(TextAt(0, 4), "old");

  for (const int granted : {0, 2, 30}) {
    {
      AllocationLimit heap(granted);
      EXPECT_EQ(sheet->PutValue(Text("$E$1:$E$200000"), text), E_OUTOFMEMORY) << granted;
    }
    EXPECT_EQ(TextAt(0, 4), "old") << granted;
    EXPECT_EQ(TextAt(2999, 4), "old") << granted;
    EXPECT_EQ(CellCount(), cells) << granted;
  }
  // With the heap back a smaller request goes through: cells put among a
  // full column's split its blocks, which a whole column could not afford.
  EXPECT_EQ(sheet->PutValue(Text("$E$1:$E$20000"), text), S_OK);
  EXPECT_EQ(TextAt(0, 4), "column");
  VariantClear(&text);
  VariantClear(&old);
}

// PutStyleID over a whole column with little room left: refused with the
// runs and the pages charged as they were, also when the heap runs dry part
// way; with room it gives every row the style.
TEST_F(PutValueBound, StyleOfAWholeColumnIsCountedBeforeAnyRunChanges) {
  ASSERT_EQ(sheet->PutStyleID(Text("$E$1:$E$3000"), 2), S_OK);
  const auto styleAt = [&](const char* cell) {
    int id = -1;
    EXPECT_EQ(sheet->GetStyleID(Text(cell), &id), S_OK);
    return id;
  };
  const uint32_t charged = BulkPagesCharged();
  {
    BulkBudgetLimit limit(200);
    EXPECT_EQ(sheet->PutStyleID(Text("$E:$E"), 4), E_OUTOFMEMORY);
  }
  for (const int granted : {0, 3, 40}) {
    AllocationLimit heap(granted);
    EXPECT_EQ(sheet->PutStyleID(Text("$E:$E"), 4), E_OUTOFMEMORY) << granted;
  }
  EXPECT_EQ(styleAt("$E$1"), 2);
  EXPECT_EQ(styleAt("$E$3000"), 2);
  EXPECT_EQ(styleAt("$E$4000"), 0);
  EXPECT_EQ(BulkPagesCharged(), charged);
  ASSERT_EQ(sheet->PutStyleID(Text("$E:$E"), 4), S_OK);
  EXPECT_EQ(styleAt("$E$1"), 4);
  EXPECT_EQ(styleAt("$E$4000"), 4);
  EXPECT_EQ(styleAt("$E$2097152"), 4);
  EXPECT_EQ(styleAt("$F$1"), 0);
}

}  // namespace
