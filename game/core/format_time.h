#pragma once
// The results panel's match time: "mm:ss" of a number of seconds, whole hours dropped (3725 s
// reads "02:05", like 125 s). A negative number reads "00:00".
#include <string>

namespace lc {

std::string FormatTime(int seconds);

}  // namespace lc
