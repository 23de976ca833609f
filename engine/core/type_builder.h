/*
 * Turns member pointers into closures that work on a plain Component and Json, and stores them on
 * the class's ComponentType, so fields, messages and methods can be used without knowing the
 * class. Register drives it: it adds the type below its base, sets the factory and lifecycle
 * flags, lets the class's Reflect fill the lists through a TypeBuilder, and finishes the type
 * last. World later reads the lifecycle flags to decide which frame callbacks a behaviour is
 * listed for.
 */
#pragma once
// Registration of a component class. Each class lists its designer fields, message handlers and
// bindable methods once, in `static void Reflect(TypeBuilder<T>&)`:
//
//   void GameplayStats::Reflect(TypeBuilder<GameplayStats>& t) {
//     t.Field("cameraFOV", &GameplayStats::cameraFOV, "degrees, > 0");
//     t.On(kOnHit, &GameplayStats::OnHit);
//     t.Method("Pause", &GameplayStats::Pause);
//   }
//   ComponentRegistry::Instance().Register<GameplayStats, Behaviour>("GameplayStats");
#include <type_traits>

#include "engine/core/component_type.h"
#include "engine/core/field_codec.h"

namespace lc {

// Holds only a reference to the type and appends to its own lists, so inherited entries are not
// copied here. The stored closures cast with static_cast, which checks nothing: they may be called
// only on a T or a class derived from it.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  // C is deduced separately because a pointer to an inherited member carries the base's class, not
  // T; the assert refuses an unrelated class.
  template <class F, class C>
  TypeBuilder& Field(std::string name, F C::*member, std::string doc = {}) {
    static_assert(std::is_base_of_v<C, T>);
    auto info = std::make_unique<FieldInfo>();
    info->name = std::move(name);
    info->typeName = FieldCodec<F>::kTypeName;
    info->doc = std::move(doc);
    info->read = [member](Component& c, const Json& j, FieldReadContext& ctx, std::string& err) {
      return FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx, err);
    };
    info->write = [member](const Component& c, FieldWriteContext& ctx) {
      return FieldCodec<F>::Write(static_cast<const T&>(c).*member, ctx);
    };
    type_.ownFields_.push_back(std::move(info));
    return *this;
  }

  // A field read and written through accessors (for values that must react when set).
  template <class F>
  TypeBuilder& Property(std::string name, F (T::*getter)() const, void (T::*setter)(F),
                        std::string doc = {}) {
    auto info = std::make_unique<FieldInfo>();
    info->name = std::move(name);
    // The decay lets accessors that pass a const reference use the codec of the plain value type.
    info->typeName = FieldCodec<std::decay_t<F>>::kTypeName;
    info->doc = std::move(doc);
    info->read = [setter](Component& c, const Json& j, FieldReadContext& ctx, std::string& err) {
      // Decoded into a temporary first, so the setter does not run when the read fails.
      std::decay_t<F> v{};
      if (!FieldCodec<std::decay_t<F>>::Read(j, v, ctx, err)) return false;
      (static_cast<T&>(c).*setter)(v);
      return true;
    };
    info->write = [getter](const Component& c, FieldWriteContext& ctx) {
      return FieldCodec<std::decay_t<F>>::Write((static_cast<const T&>(c).*getter)(), ctx);
    };
    type_.ownFields_.push_back(std::move(info));
    return *this;
  }

  // The argument travels as an untyped pointer. The typeid stored beside the closure records what
  // it must point to, since the cast inside does not check.
  template <class A, class C>
  TypeBuilder& On(const Message<A>& message, void (C::*handler)(const A&)) {
    type_.ownHandlers_.push_back(
        MessageHandler{message.id, &typeid(A), [handler](Component& c, const void* arg) {
                         (static_cast<T&>(c).*handler)(*static_cast<const A*>(arg));
                       }});
    return *this;
  }
  // A handler without a parameter answers the message whatever its argument.
  template <class A, class C>
  TypeBuilder& On(const Message<A>& message, void (C::*handler)()) {
    // The null type marks a handler that expects no particular argument, and the closure ignores
    // the pointer, so it may be null too.
    type_.ownHandlers_.push_back(
        MessageHandler{message.id, nullptr,
                       [handler](Component& c, const void*) { (static_cast<T&>(c).*handler)(); }});
    return *this;
  }

  // The Json argument is ignored, so this form cannot fail on a bad one.
  template <class C>
  TypeBuilder& Method(std::string name, void (C::*method)()) {
    auto info = std::make_unique<MethodInfo>();
    info->name = std::move(name);
    info->invoke = [method](Component& c, const Json&, std::string&) {
      (static_cast<T&>(c).*method)();
      return true;
    };
    type_.ownMethods_.push_back(std::move(info));
    return *this;
  }
  // The argument is decoded into a default-constructed value; if that fails, the invoke returns
  // false with the codec's error text and the method is not called.
  template <class A, class C>
  TypeBuilder& Method(std::string name, void (C::*method)(A)) {
    using V = std::decay_t<A>;
    auto info = std::make_unique<MethodInfo>();
    info->name = std::move(name);
    info->invoke = [method](Component& c, const Json& arg, std::string& err) {
      V v{};
      NullReadContext ctx;
      if (!FieldCodec<V>::Read(arg, v, ctx, err)) return false;
      (static_cast<T&>(c).*method)(v);
      return true;
    };
    type_.ownMethods_.push_back(std::move(info));
    return *this;
  }

 private:
  // Stands in for a loader's context when a method argument is decoded: an object reference is not
  // resolved, its callback is dropped uncalled, and an asset request fails with an error.
  struct NullReadContext final : FieldReadContext {
    void ResolveObject(std::string_view, std::function<bool(GameObject&, std::string&)>) override {}
    std::shared_ptr<const Asset> LoadAsset(std::string_view, std::string_view,
                                           std::string& e) override {
      e = "assets cannot be method arguments";
      return nullptr;
    }
  };
  ComponentType& type_;
};

namespace detail {
// A class's own (or an intermediate base's) override has a member pointer of another class type.
// Lifecycle overrides are therefore declared public.
template <class T>
std::uint32_t LifecycleFlagsOf() {
  // A class that overloads one of these names would not compile here, because the address of an
  // overloaded method has no single type.
  std::uint32_t f = 0;
  // Other components get 0; the test also keeps these names from being looked up in classes that
  // lack them.
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    if (!std::is_same_v<decltype(&T::Start), void (Behaviour::*)()>) f |= kHasStart;
    if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) f |= kHasUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) f |= kHasLateUpdate;
    if (!std::is_same_v<decltype(&T::OnOverlay), void (Behaviour::*)()>) f |= kHasOverlay;
    if (!std::is_same_v<decltype(&T::OnApplicationFocus), void (Behaviour::*)(bool)>)
      f |= kHasFocus;
    if (!std::is_same_v<decltype(&T::OnApplicationPause), void (Behaviour::*)(bool)>)
      f |= kHasPause;
  }
  return f;
}
}  // namespace detail

template <class T, class Base>
ComponentType& ComponentRegistry::Register(std::string_view name) {
  static_assert(std::is_base_of_v<Base, T>, "Register<T, Base>: Base must be a base of T");
  // A second call returns the first entry unchanged and ignores the name it was given.
  if (const ComponentType* existing = Find(std::type_index(typeid(T))))
    return const_cast<ComponentType&>(*existing);  // registration is idempotent
  const ComponentType* base = nullptr;
  // A class registered with itself as Base is the top of its tree and gets no base type.
  if constexpr (!std::is_same_v<T, Base>) base = &Get<Base>();
  ComponentType& type = Add(name, std::type_index(typeid(T)), base);
  // An abstract class is registered for its fields and handlers but gets no factory.
  if constexpr (!std::is_abstract_v<T>) type.factory_ = [] { return std::make_unique<T>(); };
  type.flags_ = detail::LifecycleFlagsOf<T>();
  // An inherited Reflect takes the base's builder type, so the test is false for it and the base's
  // entries are not added again under T.
  if constexpr (requires(TypeBuilder<T> & b) { T::Reflect(b); }) {
    TypeBuilder<T> builder(type);
    T::Reflect(builder);
  }
  // Comes last, once the flags and the class's own lists are complete.
  type.Finish();
  return type;
}

}  // namespace lc
