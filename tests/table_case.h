#pragma once
// Table tests: one row type and one loop for every table of cases, naming the failing row.
// GoogleTest only, so that every test binary (unit and end-to-end) can take it.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace quillmark::testing {

// One row of a table test: what goes in, what must come of it, and a few words on the row
// where the input alone does not say why it is there. An input or an outcome of several
// parts is a std::tuple; the check takes its parts one by one. A table whose rows all
// have the same outcome leaves it out (an empty tuple: `{input, {}, "what"}`).
//
//   const Case<std::string, int> cases[] = {{"12", 12}, {"", 0, "no digits"}};
//   ForEachCase(cases, [](const std::string& text, int number) { EXPECT_EQ(Parse(text), number); });
//
//   const Case<std::tuple<int, int>, int> sums[] = {{{1, 2}, 3}};
//   ForEachCase(sums, [](int a, int b, int sum) { EXPECT_EQ(a + b, sum); });
template <typename Input, typename Expected = std::tuple<>>
struct Case {
  Input input;
  Expected expected;
  std::string what = {};
};

namespace table_case_detail {

template <typename T>
struct IsTuple : std::false_type {};
template <typename... Parts>
struct IsTuple<std::tuple<Parts...>> : std::true_type {};

// A tuple as references to its parts, anything else as a reference to itself.
template <typename T>
auto Arguments(const T& value) {
  if constexpr (IsTuple<T>::value) {
    return std::apply([](const auto&... parts) { return std::tie(parts...); }, value);
  } else {
    return std::tie(value);
  }
}

template <typename Row, typename Check>
void CheckRow(const Row& row, Check& check) {
  std::apply(check, std::tuple_cat(Arguments(row.input), Arguments(row.expected)));
}

}  // namespace table_case_detail

// The row as a failure shows it: its input, and its what in brackets. A table checked as
// a whole (all rows in one file, say) traces each row with it where the row is checked.
template <typename Input, typename Expected>
std::string DescribeCase(const Case<Input, Expected>& row) {
  return ::testing::PrintToString(row.input) + (row.what.empty() ? "" : " (" + row.what + ")");
}

// Runs the check on every row; a failure shows the row's input (and what).
template <typename Cases, typename Check>
void ForEachCase(const Cases& cases, Check check) {
  for (const auto& row : cases) {
    SCOPED_TRACE(DescribeCase(row));
    table_case_detail::CheckRow(row, check);
  }
}

// The same for rows whose input has no text worth showing (a function, a member pointer,
// a megabyte of data): a failure shows the row's what, which every row must have.
template <typename Cases, typename Check>
void ForEachNamedCase(const Cases& cases, Check check) {
  for (const auto& row : cases) {
    EXPECT_FALSE(row.what.empty()) << "a row without a name";
    SCOPED_TRACE(row.what);
    table_case_detail::CheckRow(row, check);
  }
}

}  // namespace quillmark::testing
