/*
 * Links a scene object's component method to a UI event by name. Reading scene data checks the
 * component type and method names up front, so a misspelling fails at load rather than at the
 * first click. Invoke looks everything up again at call time, since the target may have been
 * destroyed or may lack the component. Both report failure by returning false with a message.
 */
#include "engine/ui/button_binding.h"

#include "engine/core/component_type.h"
#include "engine/core/game_object.h"

namespace lc {

void ButtonBinding::Fields(RecordFields<ButtonBinding>& f) {
  f.Field("target", &ButtonBinding::target);
  f.Field("component", &ButtonBinding::component);
  f.Field("method", &ButtonBinding::method);
  f.Field("argument", &ButtonBinding::argument);
}

bool ButtonBinding::Invoke(std::string& error) const {
  GameObject* go = target.Get();
  // The comma operator sets the message first and then returns false; the same form is used for
  // the failures below.
  if (!go) return error = "its target object is missing or destroyed", false;
  const ComponentType* type = ComponentRegistry::Instance().Find(component);
  if (!type) return error = "\"" + component + "\" is not a registered component type", false;
  Component* c = go->GetComponent(*type);
  if (!c) return error = go->Path() + " has no " + component, false;
  // Searched on the component's actual type, which may be more specific than the named one.
  const MethodInfo* m = c->type().FindMethod(method);
  if (!m) return error = component + " has no method \"" + method + "\"", false;
  if (!m->invoke(*c, argument, error)) return error = method + ": " + error, false;
  return true;
}

bool FieldCodec<ButtonBinding>::Read(const Json& j, ButtonBinding& out, FieldReadContext& ctx,
                                     std::string& err) {
  if (!j.is_object()) return err = "expected an object, found " + JsonTypeName(j), false;
  const auto& entries = RecordFieldsOf<ButtonBinding>().entries();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const RecordFields<ButtonBinding>::Entry* entry = nullptr;
    for (const auto& e : entries)
      if (e.name == it.key()) entry = &e;
    if (!entry) return err = "unknown field \"" + it.key() + "\"", false;
    // Fields go straight into `out` as they are met, so a failed read can leave it partly filled.
    // The key is put in front of the nested message to show where the fault lies.
    if (!entry->read(out, it.value(), ctx, err)) return err = it.key() + ": " + err, false;
  }
  // "argument" is optional: when it is left out, `out` keeps the value it came with.
  for (const char* required : {"target", "component", "method"})
    if (!j.contains(required)) return err = std::string("missing \"") + required + "\"", false;
  // The target is not checked against the component here; a target without it is reported by
  // Invoke.
  const ComponentType* type = ComponentRegistry::Instance().Find(out.component);
  if (!type)
    return err = "component: \"" + out.component + "\" is not a registered component type", false;
  if (!type->FindMethod(out.method))
    return err = "method: " + out.component + " has no method \"" + out.method +
                 "\" that scene data may call",
           false;
  return true;
}

Json FieldCodec<ButtonBinding>::Write(const ButtonBinding& v, FieldWriteContext& ctx) {
  Json o = Json::object();
  // Writes each registered field, even one at its default, from the same table Read matches keys
  // against, so the names agree in both directions.
  for (const auto& e : RecordFieldsOf<ButtonBinding>().entries()) o[e.name] = e.write(v, ctx);
  return o;
}

}  // namespace lc
