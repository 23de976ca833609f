#include "engine/core/field_codec.h"

namespace lc {

std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "a whole number";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a text";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

std::string JsonText(const Json& j) {
  return j.dump();
}

bool ReadFloats(const Json& j, float* out, int n, std::string& err) {
  if (!j.is_array() || j.size() != static_cast<std::size_t>(n)) {
    err = "expected a list of " + std::to_string(n) + " numbers, found " + JsonTypeName(j);
    if (j.is_array()) err += " of " + std::to_string(j.size());
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) {
      err = "item " + std::to_string(i) + " is " + JsonTypeName(j[i]) + ", not a number";
      return false;
    }
    const double d = j[i].get<double>();
    if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
      err = "item " + std::to_string(i) + ": " + j[i].dump() + " is beyond the range of a float";
      return false;
    }
    out[i] = static_cast<float>(d);
  }
  return true;
}

}  // namespace lc
