#pragma once
// A call that scene data binds to a button: a method registered with TypeBuilder::Method on a
// component of the target object, with an optional argument.
//
//   "onClick": [{"target": "/GameManager", "component": "GameManager",
//                "method": "PauseCallback"},
//               {"target": "/Menu", "component": "MainMenu", "method": "Open", "argument": 2}]
//
// Loading checks that the component type exists and has the method, so a misspelt binding is a
// load error naming the field; that the target object carries the component is checked when
// the button is pressed (the object may be built after the button).
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace lc {

// Any JSON value, as data wrote it (a method argument's type is checked by the method).
template <>
struct FieldCodec<Json> {
  static constexpr const char* kTypeName = "any value";
  static bool Read(const Json& j, Json& out, FieldReadContext&, std::string&) {
    out = j;
    return true;
  }
  static Json Write(const Json& v, FieldWriteContext&) { return v; }
};

struct ButtonBinding {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  Json argument;  // null: the method takes none

  static void Fields(RecordFields<ButtonBinding>& f);
  // False, with a message naming what is missing, when the call cannot be made.
  bool Invoke(std::string& error) const;
};

template <>
struct FieldCodec<ButtonBinding> {
  static constexpr const char* kTypeName = "{target, component, method, argument}";
  static bool Read(const Json& j, ButtonBinding& out, FieldReadContext& ctx, std::string& err);
  static Json Write(const ButtonBinding& v, FieldWriteContext& ctx);
};

}  // namespace lc
