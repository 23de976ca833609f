#pragma once
// How each kind of designer field is read from and written to data files. A wrong type is an
// error naming what was expected; references to objects resolve through the read context,
// because the object may not exist yet when the field is read.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace lc {

using Json = nlohmann::json;

// Something loaded by name from content/ (a prefab, a sprite, a sound bank, ...).
class Asset {
 public:
  // Being virtual, it also makes the type polymorphic, which the dynamic_pointer_cast in the
  // AssetRef codec needs.
  virtual ~Asset() = default;
};

// What a codec may ask of whoever is loading. ResolveObject returns nothing, so when an object
// does not fit, the message from `assign` is the only report of it.
class FieldReadContext {
 public:
  virtual ~FieldReadContext() = default;
  // Resolves an object path ("/Root/Child") now or once every object of the file exists, then
  // calls `assign` with it; `assign` returns false with a message when the object does not fit.
  virtual void ResolveObject(std::string_view path,
                             std::function<bool(GameObject&, std::string& error)> assign) = 0;
  // A null result is a failure: the AssetRef codec then returns `error` to its caller as it
  // stands, so it has to be filled in here.
  virtual std::shared_ptr<const Asset> LoadAsset(std::string_view kind, std::string_view name,
                                                 std::string& error) = 0;
};

class FieldWriteContext {
 public:
  virtual ~FieldWriteContext() = default;
  // Written data reads back only if this gives a path that ResolveObject understands.
  virtual std::string PathOf(const GameObject& object) = 0;
};

// A reference to a named asset; `kind` picks the folder and loader (T::kAssetKind).
template <class T>
struct AssetRef {
  // Kept beside the asset because the name is what gets written; with no asset loaded, null is
  // written whatever the name says.
  std::string name;
  std::shared_ptr<const T> asset;
  const T* get() const { return asset.get(); }
  const T* operator->() const { return asset.get(); }
  explicit operator bool() const { return asset != nullptr; }
};

// Names for an enum's values, so data can say "HARD" as well as 2.
template <class E>
struct EnumNames {
  // Left empty, the enum is read and written as plain numbers. A specialization lists names by
  // position, so the first one stands for value 0, the next for 1, and gaps are not possible.
  static constexpr std::array<std::string_view, 0> names{};
};

// The value's name, "?" for a value without one.
template <class E>
std::string_view EnumName(E value) {
  const auto& names = EnumNames<E>::names;
  // A negative value becomes a huge index here, so it fails the size test and gives "?" too.
  const auto i = static_cast<std::size_t>(value);
  return i < names.size() ? names[i] : std::string_view("?");
}

// The second parameter lets a specialization apply under a condition on T. Conditions must not
// overlap: a type that meets two of them is ambiguous and does not compile.
template <class T, class = void>
struct FieldCodec;  // no codec for this field type: add a specialization

std::string JsonTypeName(const Json& j);
// The value as JSON text, for messages. Out of line: the serializer is costly to compile, and each
// file that registers a field would otherwise generate its own.
std::string JsonText(const Json& j);

template <>
struct FieldCodec<bool> {
  static constexpr const char* kTypeName = "bool";
  static bool Read(const Json& j, bool& out, FieldReadContext&, std::string& err) {
    // The comma form, used throughout these codecs, stores the message and then returns false.
    // Numbers are refused here, so 1 does not pass for true.
    if (!j.is_boolean()) return err = "expected true or false, found " + JsonTypeName(j), false;
    out = j.get<bool>();
    return true;
  }
  static Json Write(const bool& v, FieldWriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr const char* kTypeName = "integer";
  static bool Read(const Json& j, T& out, FieldReadContext&, std::string& err) {
    // Asked first because is_number_integer is true for unsigned values as well, and reading
    // 18446744073709551615 as a signed number would turn it into -1.
    if (j.is_number_unsigned()) return Fit(j.get<std::uint64_t>(), out, err);
    if (j.is_number_integer()) return Fit(j.get<std::int64_t>(), out, err);
    if (j.is_number_float()) {
      // 3.0 is accepted; beyond 2^53 a double no longer says which whole number it is.
      const double d = j.get<double>();
      if (d != std::floor(d)) return err = "expected a whole number, found a number", false;
      // Also keeps the cast below within what int64 can hold, since converting a larger double
      // would be undefined.
      if (std::abs(d) >= 9007199254740992.0)
        return err = JsonText(j) + " is out of range (" + Limits() + ")", false;
      return Fit(static_cast<std::int64_t>(d), out, err);
    }
    return err = "expected a whole number, found " + JsonTypeName(j), false;
  }
  static Json Write(const T& v, FieldWriteContext&) { return v; }

 private:
  static std::string Limits() {
    return std::to_string(std::numeric_limits<T>::min()) + " to " +
           std::to_string(std::numeric_limits<T>::max());
  }
  template <class V>
  static bool Fit(V v, T& out, std::string& err) {
    // in_range compares the true values whatever their signedness, so -1 does not slip into an
    // unsigned field. For an 8-bit unsigned field, 300 gives "300 is out of range (0 to 255)".
    if (!std::in_range<T>(v))
      return err = std::to_string(v) + " is out of range (" + Limits() + ")", false;
    out = static_cast<T>(v);
    return true;
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr const char* kTypeName = "number";
  static bool Read(const Json& j, T& out, FieldReadContext&, std::string& err) {
    if (!j.is_number()) return err = "expected a number, found " + JsonTypeName(j), false;
    // A double's range is the parser's to check; a float's is ours (1e300 would become inf).
    const double d = j.get<double>();
    if (std::abs(d) > static_cast<double>(std::numeric_limits<T>::max()))
      return err =
                 JsonText(j) + " is beyond the range of a " + (sizeof(T) == 4 ? "float" : "double"),
             false;
    out = static_cast<T>(d);
    return true;
  }
  static Json Write(const T& v, FieldWriteContext&) { return v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr const char* kTypeName = "enum (name or number)";
  static bool Read(const Json& j, E& out, FieldReadContext&, std::string& err) {
    using U = std::underlying_type_t<E>;
    const auto& names = EnumNames<E>::names;
    if (j.is_number_integer()) {
      // With names, the numbers are their places; without, any value of the type.
      const bool fits = j.is_number_unsigned() ? std::in_range<U>(j.get<std::uint64_t>())
                                               : std::in_range<U>(j.get<std::int64_t>());
      // An unsigned number above the int64 range turns negative here. With names, the v < 0 test
      // refuses it; without names, it passed `fits` only if the enum's type is that wide, and the
      // cast to E gives the same bits back.
      const auto v = j.get<std::int64_t>();
      // With three names, 0 to 2 are accepted and 3 is refused, even though the underlying type
      // could hold it.
      if (!fits || (!names.empty() && (v < 0 || v >= std::int64_t(names.size()))))
        return err = JsonText(j) + " is out of range (" + NameList() + ")", false;
      out = static_cast<E>(v);
      return true;
    }
    if (j.is_string()) {
      // The match is exact, including case, and the position of the name is the enum's value.
      for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == j.get<std::string>()) return out = static_cast<E>(i), true;
      return err = "unknown value \"" + j.get<std::string>() + "\" (" + NameList() + ")", false;
    }
    return err = "expected an enum name or number, found " + JsonTypeName(j), false;
  }
  static Json Write(const E& v, FieldWriteContext&) {
    const auto& names = EnumNames<E>::names;
    const auto i = static_cast<std::size_t>(v);
    // A value without a name is written as its number instead, so it is not lost from the file.
    if (i < names.size()) return std::string(names[i]);
    return static_cast<std::underlying_type_t<E>>(v);
  }

 private:
  static std::string NameList() {
    const auto& names = EnumNames<E>::names;
    // Returns before the subtraction below, which would wrap round for an empty list. With the
    // names EASY and HARD the result is "0 to 1: EASY HARD".
    if (names.empty()) return "a number of the enum";
    std::string s = "0 to " + std::to_string(names.size() - 1) + ":";
    for (std::string_view n : names) s.append(" ").append(n);
    return s;
  }
};

template <>
struct FieldCodec<std::string> {
  static constexpr const char* kTypeName = "text";
  static bool Read(const Json& j, std::string& out, FieldReadContext&, std::string& err) {
    if (!j.is_string()) return err = "expected a text, found " + JsonTypeName(j), false;
    out = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v, FieldWriteContext&) { return v; }
};

// A text that may be "none" (null), which is not the same as the empty text.
template <>
struct FieldCodec<std::optional<std::string>> {
  static constexpr const char* kTypeName = "text or null";
  static bool Read(const Json& j, std::optional<std::string>& out, FieldReadContext&,
                   std::string& err) {
    if (j.is_null()) return out.reset(), true;
    if (!j.is_string()) return err = "expected a text or null, found " + JsonTypeName(j), false;
    out = j.get<std::string>();
    return true;
  }
  static Json Write(const std::optional<std::string>& v, FieldWriteContext&) {
    // Both branches are spelled as Json because the conditional operator needs one common type.
    return v ? Json(*v) : Json(nullptr);
  }
};

bool ReadFloats(const Json& j, float* out, int n, std::string& err);

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static constexpr const char* kTypeName = N == 2   ? "[x, y]"
                                           : N == 3 ? "[x, y, z]"
                                                    : "[x, y, z, w]";
  static bool Read(const Json& j, V& out, FieldReadContext&, std::string& err) {
    // Writes N floats from the first component on, which relies on glm storing the components next
    // to each other.
    return ReadFloats(j, &out[0], N, err);
  }
  static Json Write(const V& v, FieldWriteContext&) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
  static constexpr const char* kTypeName = "[pitch, yaw, roll] degrees";
  static bool Read(const Json& j, Quat& out, FieldReadContext&, std::string& err) {
    // Read into a separate vector, so a bad list leaves the rotation as it was.
    Vec3 e;
    if (!ReadFloats(j, &e[0], 3, err)) return false;
    out = QuatFromEuler(e);
    return true;
  }
  static Json Write(const Quat& q, FieldWriteContext&) {
    // A quaternion does not record which angles made it, so the angles written may differ from
    // those once read, by a full turn for instance, and still mean the same rotation.
    const Vec3 e = EulerFromQuat(q);
    return Json::array({e.x, e.y, e.z});
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static constexpr const char* kTypeName = "object path or null";
  static bool Read(const Json& j, Ref<T>& out, FieldReadContext& ctx, std::string& err) {
    // Cleared before anything can fail or be put off, so the old target is never mistaken for the
    // new one.
    out.Reset();
    if (j.is_null()) return true;
    if (!j.is_string())
      return err = "expected an object path or null, found " + JsonTypeName(j), false;
    // `assign` may run long after this call has returned, so it keeps the address of the field
    // itself. The Ref must not move or be destroyed until the path is resolved.
    Ref<T>* target = &out;
    ctx.ResolveObject(j.get<std::string>(), [target](GameObject& go, std::string& e) {
      if constexpr (std::is_same_v<T, GameObject>) {
        target->Set(&go);
        return true;
      } else if constexpr (std::is_same_v<T, Transform>) {
        target->Set(&go.transform());
        return true;
      } else {
        // The component must already be on the object when this runs; finding the object alone is
        // not enough.
        T* c = go.GetComponent<T>();
        if (!c)
          return e = "the object " + go.Path() + " has no component of the field's type", false;
        target->Set(c);
        return true;
      }
    });
    // Says only that the JSON had the right form. Whether the object fits is reported through
    // `assign`.
    return true;
  }
  static Json Write(const Ref<T>& r, FieldWriteContext& ctx) {
    // For a component, only the path of its object is written; reading it back finds the component
    // again by the field's type.
    T* t = r.Get();
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return ctx.PathOf(*t);
    } else {
      return ctx.PathOf(t->gameObject());
    }
  }
};

template <class T>
struct FieldCodec<AssetRef<T>> {
  static constexpr const char* kTypeName = "asset name or null";
  static bool Read(const Json& j, AssetRef<T>& out, FieldReadContext& ctx, std::string& err) {
    // Starts from an empty reference, so null in the data clears both name and asset. After a
    // failed load the name stays set while the asset is null.
    out = {};
    if (j.is_null()) return true;
    if (!j.is_string())
      return err = "expected an asset name or null, found " + JsonTypeName(j), false;
    out.name = j.get<std::string>();
    auto a = ctx.LoadAsset(T::kAssetKind, out.name, err);
    if (!a) return false;
    // The loader returns the common Asset base, so the cast checks that the object really is a T
    // before the field can use it.
    out.asset = std::dynamic_pointer_cast<const T>(a);
    if (!out.asset) return err = "asset \"" + out.name + "\" is not a " + T::kAssetKind, false;
    return true;
  }
  static Json Write(const AssetRef<T>& r, FieldWriteContext&) {
    return r.asset ? Json(r.name) : Json(nullptr);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr const char* kTypeName = "list";
  static bool Read(const Json& j, std::vector<T>& out, FieldReadContext& ctx, std::string& err) {
    if (!j.is_array()) return err = "expected a list, found " + JsonTypeName(j), false;
    // Without this, resize would keep the existing elements, and a record in the list would hold
    // on to old values for members the data leaves out.
    out.clear();
    out.resize(j.size());  // sized before reading: deferred references keep element addresses
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!FieldCodec<T>::Read(j[i], out[i], ctx, err)) {
        // Prefixes add up from the inside out: in a list of lists, a text at place 0 of the third
        // list gives "item 2: item 0: expected a number, found a text".
        err = "item " + std::to_string(i) + ": " + err;
        return false;
      }
    }
    return true;
  }
  static Json Write(const std::vector<T>& v, FieldWriteContext& ctx) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
    return a;
  }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
  static constexpr const char* kTypeName = "fixed-length list";
  static bool Read(const Json& j, std::array<T, N>& out, FieldReadContext& ctx, std::string& err) {
    if (!j.is_array() || j.size() != N)
      return err = "expected a list of " + std::to_string(N) + " items, found " + JsonTypeName(j) +
                   (j.is_array() ? " of " + std::to_string(j.size()) : std::string()),
             false;
    // Elements are read over their present values, not reset as in a vector, so a record here
    // keeps the members its JSON does not mention.
    for (std::size_t i = 0; i < N; ++i)
      if (!FieldCodec<T>::Read(j[i], out[i], ctx, err))
        return err = "item " + std::to_string(i) + ": " + err, false;
    return true;
  }
  static Json Write(const std::array<T, N>& v, FieldWriteContext& ctx) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
    return a;
  }
};

// A plain record (a settings record, a description entry) lists its members through
// `static void Fields(RecordFields<T>&)`; it is read from and written to a JSON object.
template <class T>
class RecordFields {
 public:
  // F is deduced from the member pointer and picks the codec. The two lambdas then hide F behind
  // the same signatures, which lets members of different types share one list; returning *this
  // allows calls to be chained.
  template <class F>
  RecordFields& Field(std::string name, F T::*member) {
    entries_.push_back(Entry{
        std::move(name), FieldCodec<F>::kTypeName,
        [member](T& t, const Json& j, FieldReadContext& c, std::string& e) {
          return FieldCodec<F>::Read(j, t.*member, c, e);
        },
        [member](const T& t, FieldWriteContext& c) { return FieldCodec<F>::Write(t.*member, c); }});
    return *this;
  }
  struct Entry {
    std::string name;
    // Points at the codec's static constant, so it needs no owner.
    const char* typeName;
    std::function<bool(T&, const Json&, FieldReadContext&, std::string&)> read;
    std::function<Json(const T&, FieldWriteContext&)> write;
  };
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

template <class T>
const RecordFields<T>& RecordFieldsOf() {
  // Built on the first call for each T and shared from then on, so T::Fields runs once and
  // references to the entries stay valid until exit.
  static const RecordFields<T> fields = [] {
    RecordFields<T> f;
    T::Fields(f);
    return f;
  }();
  return fields;
}

// Applies to a type for which T::Fields can be called with a RecordFields<T>; for others void_t
// makes the specialization drop out silently, without a compile error here.
template <class T>
struct FieldCodec<T, std::void_t<decltype(T::Fields(std::declval<RecordFields<T>&>()))>> {
  static constexpr const char* kTypeName = "record";
  static bool Read(const Json& j, T& out, FieldReadContext& ctx, std::string& err) {
    if (!j.is_object()) return err = "expected an object, found " + JsonTypeName(j), false;
    const auto& entries = RecordFieldsOf<T>().entries();
    // Goes through the keys in the data, not the members of the record: a member that is left out
    // keeps its present value, while a misspelled key is an error instead of being ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
      const auto* entry = FindEntry(entries, it.key());
      if (!entry) return err = "unknown field \"" + it.key() + "\"", false;
      if (!entry->read(out, it.value(), ctx, err)) return err = it.key() + ": " + err, false;
    }
    return true;
  }
  static Json Write(const T& v, FieldWriteContext& ctx) {
    Json o = Json::object();
    // Writes all listed members, including those still at their defaults, under the same names
    // that Read looks up.
    for (const auto& e : RecordFieldsOf<T>().entries()) o[e.name] = e.write(v, ctx);
    return o;
  }

 private:
  template <class Entries>
  static const typename RecordFields<T>::Entry* FindEntry(const Entries& entries,
                                                          const std::string& key) {
    // Names are compared exactly, and the first entry wins if a name was listed twice.
    for (const auto& e : entries)
      if (e.name == key) return &e;
    return nullptr;
  }
};

// Integer-keyed map, written as an object whose keys are the numbers as text.
template <class V>
struct FieldCodec<std::map<int, V>> {
  static constexpr const char* kTypeName = "map of number to value";
  static bool Read(const Json& j, std::map<int, V>& out, FieldReadContext& ctx, std::string& err) {
    if (!j.is_object()) return err = "expected an object, found " + JsonTypeName(j), false;
    out.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
      int key = 0;
      try {
        std::size_t used = 0;
        key = std::stoi(it.key(), &used);
        // stoi stops at the first character that is no digit: for "12a" it returns 12 with `used`
        // at 2 of 3 characters. Throwing sends this case to the same message as text without
        // digits or a number too big for int, for which stoi throws by itself.
        if (used != it.key().size()) throw std::invalid_argument("trailing");
      } catch (const std::exception&) {
        return err = "key \"" + it.key() + "\" is not a whole number", false;
      }
      // out[key] adds the entry before it is read, so a failure leaves it in the map. A std::map
      // does not move its values as it grows, so deferred references inside them keep their
      // addresses.
      if (!FieldCodec<V>::Read(it.value(), out[key], ctx, err))
        return err = it.key() + ": " + err, false;
    }
    return true;
  }
  static Json Write(const std::map<int, V>& m, FieldWriteContext& ctx) {
    Json o = Json::object();
    // The JSON object orders its keys as text, so "10" comes before "2" in the file; reading
    // restores the numeric order.
    for (const auto& [k, v] : m) o[std::to_string(k)] = FieldCodec<V>::Write(v, ctx);
    return o;
  }
};

}  // namespace lc
