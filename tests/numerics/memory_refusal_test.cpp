// Functions that need room of their own (lists, orders, matrices, arrays)
// when the heap runs dry at any point of their work: each answers what it
// answers with room to spare or "#MEMORY!", never ends the program, leaves
// the evaluator's text pool and array stack in step with its slots and the
// worksheet as it was.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/formula/builtin_function_table.h"
#include "functions/random_stream.h"
#include "tests/functions/formula_result_text.h"
#include "tests/heap_refusal.h"
#include "tests/numerics/statistics_formula.h"

namespace {

// Allocations granted before the heap runs dry, at most, in one sweep; every
// formula below is done within far fewer.
constexpr int kMostGranted = 400;

class MemoryRefusal : public StatisticsFormulaTest {
 protected:
  void SetUp() override {
    StatisticsFormulaTest::SetUp();
    // A1:D40 numbers; F1:F300 numbers, more than a function keeps on its
    // stack; G1:G40 texts with repeats; H1:H3 the solvers' variables and
    // I1 their target.
    for (uint32_t r = 0; r < 40; ++r)
      for (uint16_t c = 0; c < 4; ++c) PutNumber(sheet, c, r, (r * 7 + c * 3) % 23 + 1);
    for (uint32_t r = 0; r < 300; ++r) PutNumber(sheet, 5, r, (r * 37) % 101);
    for (uint32_t r = 0; r < 40; ++r) PutText(sheet, 6, r, std::string(1, char('a' + r % 9)));
    PutNumber(sheet, 7, 0, 1.0);
    PutNumber(sheet, 7, 1, 3.0);
    PutNumber(sheet, 7, 2, 7.0);
    PutTarget(8, 0, "=(H1-2)^2+(H2+1)^2+(H3-1)^2");
  }

  void PutTarget(uint16_t column, uint32_t row, const char* display) {
    char text[kFormulaTextCapacity + 1];
    std::strcpy(text, display);
    ASSERT_TRUE(state.TranslateFormula(text, sizeof text, column, row, true));
    FormulaCellFields fields;
    fields.formula = text;
    fields.formulaLength = uint16_t(std::strlen(text));
    fields.resultFlags = kResultCachedNumber;
    uint8_t record[512];
    ASSERT_TRUE(BuildFormulaCell(record, sizeof record, row, column, fields));
    ASSERT_TRUE(sheet.InsertCell(AsCellRecord(record), nullptr));
  }

  // What the worksheet holds, for telling that an evaluation changed nothing.
  std::string SheetText() {
    std::string out;
    for (uint32_t r = 0; r < 300; ++r)
      for (uint16_t c = 0; c < 9; ++c)
        if (const CellRecord* cell = sheet.GetCell(r, c)) {
          out += std::to_string(r) + ":" + std::to_string(c) + "=";
          if (cell->IsNumber()) out += std::to_string(cell->Number());
          if (cell->IsText()) out.append(cell->Text(), cell->TextLength());
          out += ";";
        }
    return out;
  }

  // Evaluates the formula with granted allocations and no more; its answer
  // read afterwards, with the heap back.
  std::string RunGranting(const char* display, int granted, int* refused) {
    char text[kFormulaTextCapacity + 1];
    std::strcpy(text, display);
    if (!state.TranslateFormula(text, sizeof text, 25, 499, true)) return "UNTRANSLATABLE";
    // The array store's spare blocks given back, so that the result needs
    // blocks of its own.
    state.FreeTempStore();
    ProcessRandomSeeds().shared = kInitialRandomSeeds;
    uint32_t kind = 0;
    {
      HeapRefusal refusal(granted);
      kind = state.Evaluate(text, 25, 499);
      *refused = HeapRefusal::Refused();
    }
    return EvaluatedResultText(state, display, kind);
  }

  // The formula's answer with room to spare, then with each number of
  // allocations granted in turn until none is refused: "#MEMORY!" or that
  // answer every time, the first refusal "#MEMORY!" where so marked.
  void Sweep(const char* display, bool refusedAtOnce) {
    // Every run draws the same random numbers.
    ProcessRandomSeeds().shared = kInitialRandomSeeds;
    const std::string expected = EvaluateToText(state, display, 25, 499);
    ASSERT_NE(expected, "#MEMORY!") << display;
    const std::string before = SheetText();
    for (int granted = 0; granted <= kMostGranted; ++granted) {
      int refused = 0;
      const std::string answer = RunGranting(display, granted, &refused);
      if (granted == 0 && refusedAtOnce) {
        EXPECT_EQ(answer, "#MEMORY!") << display;
      }
      if (answer != expected) {
        EXPECT_EQ(answer, "#MEMORY!") << display << " granting " << granted;
      }
      EXPECT_EQ(SheetText(), before) << display << " granting " << granted;
      if (refused == 0) {
        EXPECT_EQ(answer, expected) << display;
        return;
      }
    }
    ADD_FAILURE() << display << " still refused after " << kMostGranted << " allocations";
  }
};

TEST_F(MemoryRefusal, EveryFamilyAnswersMemoryOrItsResult) {
  struct Case {
    const char* formula;
    bool refusedAtOnce;  // needs room of its own before anything else
  };
  static const Case kCases[] = {
      // Transposition of a rectangle and of a line.
      {"=TRANSPOSE(A1:D40)", true},
      {"=SUM(TRANSPOSE(A1:D40))", true},
      {"=TRANSPOSE(F1:F30)", true},
      // Matrix functions.
      {"=MMULT(A1:D40,A1:D4)", true},
      {"=MINVERSE({4,1,0;1,3,1;0,1,2})", true},
      {"=MDETERM(A1:D4)", false},
      {"=LPROGINT({2.5,1.5,1;1,1.5,3},{1;0},{15;10},{1;1;2},{1;0;1},1,,)", true},
      {"=QPROG({1,2;1,1},{1;1},{10;9},{10;25},{10,2;2,1},1,)", true},
      // Sorting, ranking and order statistics.
      {"=SORT(F1:F300,1,0)", true},
      {"=UNIQUE(G1:G40,2)", true},
      {"=MEDIAN(F1:F300)", true},
      {"=LARGE(F1:F300,7)", false},
      {"=RANK(50,F1:F300)", false},
      {"=PERCENTILE(F1:F300,0.3)", false},
      // Lists a function gathers as it reads.
      {"=FREQUENCY(A1:A40,F1:F40)", true},
      {"=INDEX(A1:D40,{3;1;2},)", true},
      // Searches over a formula cell, which put the variables back.
      {"=MINSIMPLEX(I1,H1:H3,{1;1;1},,,100,2)", true},
      {"=MINMC(I1,H1:H3,{1;1;1},-5,5,20)", true},
      // Text joins keep their texts in the evaluator's own pool.
      {"=CONCATENATE(G1:G9)", false},
      {"=G1&G2&\"x\"&A1", false},
  };
  for (const Case& c : kCases) Sweep(c.formula, c.refusedAtOnce);
}

// A handler whose standard containers ran out of room after it had taken
// its text argument: the dispatch answers "#MEMORY!" for the call and the
// formula goes on with its pool and array stack in step.
void ThrowingHandler(EvalState& state) {
  const uint16_t first = state.operands[state.operandTop].firstArgument;
  state.DisownSlot(first);
  throw std::bad_alloc();
}

TEST_F(MemoryRefusal, HandlerThatThrowsGivesMemoryWithStacksInStep) {
  // An unimplemented name's entry stands in for a handler of the library.
  BuiltinFunction* entry = nullptr;
  for (uint32_t i = 0; i < BuiltinFunctionCount(); ++i)
    if (std::strcmp(BuiltinFunctionTable[i].name, "PHONETIC(") == 0) entry = &BuiltinFunctionTable[i];
  ASSERT_NE(entry, nullptr);
  const FunctionHandler kept = entry->handler;
  entry->handler = ThrowingHandler;
  static const FormulaCase kCases[] = {
      {"=PHONETIC(\"a\",{1,2;3,4},\"b\")", "#MEMORY!"},
      {"=ISERROR(PHONETIC(\"a\",{1,2},A1:B2))", "1"},
      {"=CONCATENATE(\"x\",ISERROR(PHONETIC(\"a\",{1,2})),G1,{5})", "\"x1a5\""},
      {"=PHONETIC(A1:A3)", "#MEMORY!"},
      // The same one-call formula again, replayed from its kept steps.
      {"=PHONETIC(A1:A3)", "#MEMORY!"},
      {"=SUM({1,2})+ISERROR(PHONETIC({1,2}&\"a\"))", "4"},
  };
  for (const FormulaCase& c : kCases) EXPECT_EQ(EvaluateToText(state, c.formula, 25, 99), c.result) << c.formula;
  entry->handler = kept;
}

}  // namespace
