#pragma once
// Parameterised tests name their cases: a case struct with a `name` prints as that name (in the
// test's listing and in a failure), not as the bytes of the struct, which change from build to
// build with the addresses inside. Found by argument-dependent lookup, so it is declared in the
// namespaces the test files keep their cases in.
#include <concepts>
#include <ostream>
#include <string_view>

#define LC_CASE_PRINTER                                  \
  template <class Case>                                  \
  requires requires(const Case& c) {                     \
    { c.name } -> std::convertible_to<std::string_view>; \
  }                                                      \
  void PrintTo(const Case& c, std::ostream* os) {        \
    *os << std::string_view(c.name);                     \
  }

namespace lc::test {
namespace {
LC_CASE_PRINTER
}  // namespace
}  // namespace lc::test

namespace lc::testing {
namespace {
LC_CASE_PRINTER
}  // namespace
}  // namespace lc::testing

#undef LC_CASE_PRINTER
