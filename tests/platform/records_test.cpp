/*
 * Checks how numbers become text and text becomes numbers: output fields of fixed width,
 * free-format lines, and input by separators or by columns. The reading tests share in.dat, which
 * Open rewrites for each text, and take RunStopped as the sign that a text was refused.
 */
#include <limits>

#include "control/file_operations.h"
#include "support/fixture.h"

namespace dovrel::test {
namespace {

TEST(Fields, ShowNumbersInTheirColumns) {
  // Rounding comes before the width check: 999.9996 becomes 1000.000 and fits nine columns, while
  // 99.999 becomes 100.00 and overflows five. A field one column short drops the zero ahead of the
  // point, and a value that rounds to zero loses its minus sign.
  const std::pair<std::string, std::string> cases[] = {
      {Formatted(I(5, -42)), "  -42"},
      {Formatted(I(4, 12345)), "****"},
      {Formatted(F(9, 0, 4000)), "    4000."},
      {Formatted(F(3, 0, 0.2F)), " 0."},
      {Formatted(F(5, 2, -0.5F)), "-0.50"},
      {Formatted(F(4, 2, -0.5F)), "-.50"},
      {Formatted(F(3, 2, -0.5F)), "***"},
      {Formatted(F(6, 2, -0.001F)), "  0.00"},
      {Formatted(F(9, 3, 999.9996F)), " 1000.000"},
      {Formatted(F(5, 2, 99.999F)), "*****"},
      {Formatted(F(20, 6, 3.0e38F)), "********************"},
      {Formatted(F(6, 2, std::numeric_limits<Real>::quiet_NaN())), "   NaN"},
      {Formatted(E(13, 6, 1500)), " 0.150000E+04"},
      {Formatted(E(13, 6, 0)), " 0.000000E+00"},
      {Formatted(E(12, 6, -0.00123F)), "-.123000E-02"},
      {Formatted(E(13, 6, 999999.9F)), " 0.100000E+07"},
      {Formatted(A(4, "ab"), X(2), A(2, "cde")), "ab    cd"},
  };
  for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
}

class Records : public Fixture {
 protected:
  std::unique_ptr<InputFile> Open(std::string_view text) {
    WriteFile("in.dat", text);
    return OpenOldText("in.dat", screen);
  }
};

TEST_F(Records, FreeFormatKeepsTextsAndSetsOffNumbers) {
  screen.Line(" Gravity =", 32.2F, "in step", 3, "...", 0.1F, -7, " (", 5, ")");
  EXPECT_EQ(Shown(), "  Gravity = 32.2 in step 3... 0.1 -7 (5)\n");
}

TEST_F(Records, FreeFormatReads) {
  // A value still at 9 was not assigned: an empty place between commas skips one, and a slash ends
  // the read. Otherwise reading runs on over line ends until three values are found.
  const std::pair<std::string, std::vector<Real>> cases[] = {
      {"1 2 3 ignored", {1, 2, 3}},
      {"1\t2,\r\n\r\n  3\r\n", {1, 2, 3}},
      {"1 2/ 3", {1, 2, 9}},
      {"1, ,3", {1, 9, 3}},
      {",2\n,3", {9, 2, 3}},
      {"1.5D2 +.5e-1 -1E-60", {150, 0.05F, 0}},
      {std::string(5000, ' ') + "1 2 3", {1, 2, 3}},
  };
  for (const auto& [text, expected] : cases) {
    std::vector<Real> values{9, 9, 9};
    Open(text)->Read("values", values);
    EXPECT_EQ(values, expected) << text;
  }
}

TEST_F(Records, UnreadableNumbersStopTheRun) {
  Real real = 0;
  for (const char* text : {"nan", "inf", "1e39", "0x10", "1.2.3", "1e", "-", "ten", ""}) {
    EXPECT_THROW(Open(text)->Read("a value", real), RunStopped) << text;
  }
  int whole = 0;
  for (const char* text : {"1.0", "2147483648", "+-1"}) {
    EXPECT_THROW(Open(text)->Read("a value", whole), RunStopped) << text;
  }
}

TEST_F(Records, AnErrorShowsFileLineAndExpectation) {
  const auto file = Open("1 2\n\n3.5 / steps\n");
  int value = 0;
  file->Read("the first", value);
  EXPECT_THROW(file->Read("the steps", value), RunStopped);
  EXPECT_EQ(Shown(),
            "  ####Error reading in.dat, line 3:\n  > 3.5 / steps\n"
            "  Expected the steps (a whole number).\n  Abnormal program end.\n");
}

TEST_F(Records, FixedColumnsIgnoreBlanksAndImplyDecimals) {
  // Six decimals are implied unless the field has a point, so 1500000 reads as 1.5, and 15E7 as 15
  // x 10^-6 x 10^7 = 150.
  const std::pair<std::string, Real> cases[] = {
      {"1500000", 1.5F}, {"1500000.", 1500000}, {" -1 5", -15e-6F}, {"15E7", 150}, {"  ", 0}};
  for (const auto& [field, expected] : cases) {
    const auto file = Open("DP" + field);
    file->RequireLine("a record");
    EXPECT_FLOAT_EQ(file->Number("a value", 3, 13, 6), expected) << field;
    EXPECT_EQ(file->Integer("a value beyond the line", 40, 5), 0);
    // Columns 1 to 5 take in the letters DP.
    EXPECT_THROW(std::ignore = file->Number("a value", 1, 5), RunStopped);
  }
}

}  // namespace
}  // namespace dovrel::test
