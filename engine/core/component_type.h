#pragma once
// Per-class type tables: the component's name, base, factory, which per-frame hooks it
// overrides, its designer fields, its message handlers and the methods scene data may bind to
// (buttons) or the automation driver may call. Built once at start-up by TypeBuilder
// (type_builder.h); read-only afterwards.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/message.h"

namespace lc {

class Component;
class FieldReadContext;
class FieldWriteContext;

enum LifecycleFlag : std::uint32_t {
  kHasStart = 1u << 0,
  kHasUpdate = 1u << 1,
  kHasLateUpdate = 1u << 2,
  kHasOverlay = 1u << 3,
  kHasFocus = 1u << 4,
  kHasPause = 1u << 5,
};

struct FieldInfo {
  std::string name;
  std::string typeName;  // what the data file must hold: "float", "Vec3", "object path", ...
  std::string doc;       // unit, range, meaning: what a designer reads in the field list
  std::function<bool(Component&, const nlohmann::json&, FieldReadContext&, std::string& error)>
      read;
  std::function<nlohmann::json(const Component&, FieldWriteContext&)> write;
};

struct MethodInfo {
  std::string name;
  // The argument comes from scene data or a driver command; null when the method takes none.
  std::function<bool(Component&, const nlohmann::json& arg, std::string& error)> invoke;
};

struct MessageHandler {
  MessageId id;
  const std::type_info* argType = nullptr;  // null: the handler takes no argument
  std::function<void(Component&, const void* arg)> invoke;
};

class ComponentType {
 public:
  std::string_view name() const { return name_; }
  const ComponentType* base() const { return base_; }
  bool IsA(const ComponentType& other) const;
  bool abstract() const { return !factory_; }
  std::unique_ptr<Component> Create() const;
  std::uint32_t flags() const { return flags_; }
  bool Has(LifecycleFlag f) const { return (flags_ & f) != 0; }

  // Own fields and the bases', bases first.
  const std::vector<const FieldInfo*>& fields() const { return allFields_; }
  const FieldInfo* FindField(std::string_view name) const;
  const MessageHandler* FindHandler(MessageId id) const;
  const MethodInfo* FindMethod(std::string_view name) const;
  const std::vector<const MethodInfo*>& methods() const { return allMethods_; }

  // How an instance of this type converts to the C++ type of lookup key `key`: the pointer offset
  // of the conversion, or kNotConvertible. Fixed for a type, so lookups remember it here, in a
  // small ring that the registry's otherwise read-only tables keep beside them.
  static constexpr std::ptrdiff_t kNotConvertible = PTRDIFF_MIN;
  bool RecalledConversion(const void* key, std::ptrdiff_t& offset) const;
  void RememberConversion(const void* key, std::ptrdiff_t offset) const;

 private:
  friend class ComponentRegistry;
  template <class T>
  friend class TypeBuilder;
  void Finish();

  std::string name_;
  std::type_index id_{typeid(void)};
  const ComponentType* base_ = nullptr;
  std::function<std::unique_ptr<Component>()> factory_;
  std::uint32_t flags_ = 0;
  std::vector<std::unique_ptr<FieldInfo>> ownFields_;
  std::vector<std::unique_ptr<MethodInfo>> ownMethods_;
  std::vector<MessageHandler> ownHandlers_;
  std::vector<const FieldInfo*> allFields_;
  std::vector<const MethodInfo*> allMethods_;
  std::vector<MessageHandler> handlers_;  // merged with the bases', sorted by id
  struct Conversion {
    const void* key = nullptr;
    std::ptrdiff_t offset = 0;
  };
  mutable std::array<Conversion, 16> conversions_{};
  mutable std::uint8_t nextConversion_ = 0;
};

// Every component type, by name and by C++ type. An explicit engine singleton: types are facts
// of the program, registered once at start-up by each layer's Register function.
class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  template <class T, class Base>
  ComponentType& Register(std::string_view name);

  template <class T>
  const ComponentType& Get() const {
    const ComponentType* t = Find(std::type_index(typeid(T)));
    if (!t) MissingType(typeid(T).name());
    return *t;
  }
  template <class T>
  bool IsRegistered() const {
    return Find(std::type_index(typeid(T))) != nullptr;
  }
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index id) const;
  std::vector<std::string_view> Names() const;

 private:
  ComponentRegistry();
  [[noreturn]] static void MissingType(const char* cppName);
  ComponentType& Add(std::string_view name, std::type_index id, const ComponentType* base);
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
  std::map<std::type_index, ComponentType*> byType_;
};

}  // namespace lc
