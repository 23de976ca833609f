#include "engine/data/object_builder.h"

#include <algorithm>

#include "engine/core/component_type.h"
#include "engine/core/field_codec.h"
#include "engine/core/project_settings.h"
#include "engine/data/content.h"
#include "engine/data/prefab.h"

namespace lc::data {

using Json = nlohmann::json;

struct ObjectBuilder::Pending {
  std::string path;
  std::function<bool(GameObject&, std::string&)> assign;
  std::string file, object, member;  // where the field is: file, "/Object", "Type.field"
  Ref<GameObject> localRoot;
  std::string localName;  // the root's name when the field was read: an instance may rename it
};

class ObjectBuilder::Context final : public FieldReadContext {
 public:
  Context(ObjectBuilder& b, GameObject* localRoot, std::string file, std::string object,
          std::string member)
      : b_(b),
        localRoot_(localRoot),
        file_(std::move(file)),
        object_(std::move(object)),
        member_(std::move(member)) {}
  void ResolveObject(std::string_view path,
                     std::function<bool(GameObject&, std::string& error)> assign) override {
    auto p = std::make_unique<Pending>();
    p->path = std::string(path);
    p->assign = std::move(assign);
    p->file = file_;
    p->object = object_;
    p->member = member_;
    p->localRoot = localRoot_;
    if (localRoot_) p->localName = localRoot_->name();
    b_.pending_.push_back(std::move(p));
  }
  std::shared_ptr<const Asset> LoadAsset(std::string_view kind, std::string_view name,
                                         std::string& error) override {
    return Content::Current().Load(kind, name, error);
  }

 private:
  ObjectBuilder& b_;
  GameObject* localRoot_;
  std::string file_, object_, member_;
};

ObjectBuilder::ObjectBuilder(World& world, Scene& scene, std::string fileName)
    : world_(world), scene_(scene), fileName_(std::move(fileName)) {}

// Defined here because deleting a Pending needs its full type. It undoes nothing: without a call
// to Finish, built roots stay switched off.
ObjectBuilder::~ObjectBuilder() = default;

bool ObjectBuilder::Fail(const std::string& file, const GameObject* go, std::string_view component,
                         std::string_view field, const std::string& what) {
  if (!error_.empty()) return false;
  errorFile_ = file;
  errorObject_ = go ? go->Path() : std::string();
  errorMember_ = std::string(component);
  if (!component.empty() && !field.empty()) errorMember_ += "." + std::string(field);
  errorWhat_ = what;
  error_ = file;
  if (go) error_ += ": " + go->Path();
  if (!component.empty()) {
    error_ += ": ";
    error_ += component;
    if (!field.empty()) {
      error_ += ".";
      error_ += field;
    }
  }
  error_ += ": " + what;
  return false;
}

// After an earlier error this returns null at once, and a new error also destroys the roots
// recorded by earlier Build calls: a builder's work stands or falls as a whole.
GameObject* ObjectBuilder::Build(const Json& description, Transform* parent) {
  if (!error_.empty()) return nullptr;
  GameObject* go = BuildInto(description, parent, nullptr, fileName_);
  if (!go) {
    Abandon();
    return nullptr;
  }
  return go;
}

bool ObjectBuilder::ApplyCommon(GameObject& go, const Json& d, const std::string& file) {
  if (auto it = d.find("name"); it != d.end()) {
    if (!it->is_string()) return Fail(file, &go, "", "", "\"name\" must be a text");
    go.SetName(it->get<std::string>());
  }
  if (auto it = d.find("tag"); it != d.end()) {
    if (!it->is_string()) return Fail(file, &go, "", "", "\"tag\" must be a text");
    const std::string tag = it->get<std::string>();
    if (!ProjectSettings::Current().HasTag(tag))
      return Fail(file, &go, "", "",
                  "unknown tag \"" + tag + "\" (tags are listed in project.json)");
    go.SetTag(tag);
  }
  if (auto it = d.find("layer"); it != d.end()) {
    int layer = -1;
    if (it->is_number_unsigned()) {
      layer = it->get<std::uint64_t>() <= 31 ? static_cast<int>(it->get<std::uint64_t>()) : -1;
    } else if (it->is_number_integer()) {
      const std::int64_t number = it->get<std::int64_t>();
      layer = number >= 0 && number <= 31 ? static_cast<int>(number) : -1;
    }
    if (it->is_string()) layer = ProjectSettings::Current().NameToLayer(it->get<std::string>());
    if (layer < 0 || layer > 31)
      return Fail(file, &go, "", "",
                  "unknown layer " + it->dump() + " (layers are named in project.json)");
    go.SetLayer(layer);
  }
  if (auto it = d.find("transform"); it != d.end()) {
    if (!it->is_object()) return Fail(file, &go, "", "", "\"transform\" must be an object");
    std::string err;
    for (auto f = it->begin(); f != it->end(); ++f) {
      Vec3 v;
      if (!ReadFloats(f.value(), &v[0], 3, err)) return Fail(file, &go, "transform", f.key(), err);
      if (f.key() == "position") {
        go.transform().SetLocalPosition(v);
      } else if (f.key() == "rotation") {
        go.transform().SetLocalEulerAngles(v);
      } else if (f.key() == "scale") {
        go.transform().SetLocalScale(v);
      } else {
        return Fail(file, &go, "transform", f.key(), "unknown field (position, rotation, scale)");
      }
    }
  }
  return true;
}

bool ObjectBuilder::ApplyFields(Component& c, const Json& fields, GameObject* localRoot,
                                const std::string& file, bool nested) {
  const ComponentType& type = c.type();
  for (auto f = fields.begin(); f != fields.end(); ++f) {
    const std::string& key = f.key();
    if (key == "type" && !nested) continue;
    // "fields" holds fields whose names the component entry itself uses ("type").
    if (key == "fields" && !nested && f->is_object()) {
      if (!ApplyFields(c, f.value(), localRoot, file, true)) return false;
      continue;
    }
    if (key == "enabled") {
      auto* b = dynamic_cast<Behaviour*>(&c);
      if (!b || !f->is_boolean())
        return Fail(file, &c.gameObject(), type.name(), key, "\"enabled\" must be true or false");
      b->SetEnabled(f->get<bool>());
      continue;
    }
    const FieldInfo* info = type.FindField(key);
    if (!info) {
      std::string known;
      for (const FieldInfo* fi : type.fields()) known += (known.empty() ? "" : ", ") + fi->name;
      return Fail(file, &c.gameObject(), type.name(), key,
                  "unknown field (" +
                      (known.empty() ? std::string("it has none") : "fields: " + known) + ")");
    }
    Context ctx(*this, localRoot, file, c.gameObject().Path(),
                std::string(type.name()) + "." + key);
    std::string err;
    if (!info->read(c, f.value(), ctx, err))
      return Fail(file, &c.gameObject(), type.name(), key, err);
  }
  return true;
}

bool ObjectBuilder::AddComponents(GameObject& go, const Json& list, GameObject* localRoot,
                                  const std::string& file) {
  if (!list.is_array()) return Fail(file, &go, "", "", "\"components\" must be a list");
  for (const Json& cd : list) {
    if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string())
      return Fail(file, &go, "", "", "each component needs a \"type\"");
    const std::string typeName = cd["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type) return Fail(file, &go, typeName, "", "unknown component type");
    if (type->abstract()) return Fail(file, &go, typeName, "", "an abstract type cannot be added");
    Component& c = go.AddComponent(*type);
    if (!ApplyFields(c, cd, localRoot, file)) return false;
  }
  return true;
}

GameObject* ObjectBuilder::BuildInto(const Json& d, Transform* parent, GameObject* localRoot,
                                     const std::string& file) {
  if (!d.is_object()) {
    Fail(file, parent ? &parent->gameObject() : nullptr, "", "",
         "an object description must be a JSON object");
    return nullptr;
  }
  static const char* const kKeys[] = {"name",       "tag",      "layer",  "active",   "transform",
                                      "components", "children", "prefab", "overrides"};
  for (auto it = d.begin(); it != d.end(); ++it) {
    bool known = false;
    for (const char* k : kKeys) known = known || it.key() == k;
    if (!known) {
      Fail(file, parent ? &parent->gameObject() : nullptr, "", "",
           "unknown key \"" + it.key() + "\" in an object description");
      return nullptr;
    }
  }
  bool active = true;
  if (auto it = d.find("active"); it != d.end()) {
    if (!it->is_boolean()) {
      Fail(file, parent ? &parent->gameObject() : nullptr, "", "",
           "\"active\" must be true or false");
      return nullptr;
    }
    active = it->get<bool>();
  }

  GameObject* go = nullptr;
  bool isInstance = false;
  if (auto it = d.find("prefab"); it != d.end()) {
    isInstance = true;
    if (!it->is_string()) {
      Fail(file, parent ? &parent->gameObject() : nullptr, "", "",
           "\"prefab\" must be a prefab name");
      return nullptr;
    }
    const std::string prefabName = it->get<std::string>();
    if (std::find(prefabChain_.begin(), prefabChain_.end(), prefabName) != prefabChain_.end()) {
      std::string chain;
      for (const std::string& p : prefabChain_) chain += "\"" + p + "\" -> ";
      Fail(
          file, parent ? &parent->gameObject() : nullptr, "", "",
          "the prefab \"" + prefabName + "\" includes itself: " + chain + "\"" + prefabName + "\"");
      return nullptr;
    }
    std::string err;
    auto asset = Content::Current().Load(Prefab::kAssetKind, prefabName, err);
    auto prefab = std::dynamic_pointer_cast<const Prefab>(asset);
    if (!prefab) {
      Fail(file, parent ? &parent->gameObject() : nullptr, "", "", err);
      return nullptr;
    }
    prefabChain_.push_back(prefabName);
    go = BuildInto(prefab->root(), parent, nullptr, prefab->file());
    prefabChain_.pop_back();
    if (!go) return nullptr;
    // The prefab's own stored state applies unless the instance says otherwise (a root was
    // switched off for building: its stored state is the one recorded with it).
    if (!d.contains("active")) active = parent ? go->activeSelf() : roots_.back().second;
    if (!ApplyCommon(*go, d, file)) return nullptr;
    if (auto ov = d.find("overrides"); ov != d.end()) {
      if (!ov->is_object()) {
        Fail(file, go, "", "", "\"overrides\" must map child paths to component fields");
        return nullptr;
      }
      for (auto o = ov->begin(); o != ov->end(); ++o) {
        Transform* t = go->transform().Find(o.key());
        if (!t) {
          Fail(file, go, "", "", "override of a missing child \"" + o.key() + "\"");
          return nullptr;
        }
        if (!o->is_object()) {
          Fail(file, &t->gameObject(), "", "",
               "\"overrides\": \"" + o.key() + "\" must map component types to fields");
          return nullptr;
        }
        for (auto c = o->begin(); c != o->end(); ++c) {
          const ComponentType* type = ComponentRegistry::Instance().Find(c.key());
          Component* comp = type ? t->gameObject().GetComponent(*type) : nullptr;
          if (!comp) {
            Fail(file, &t->gameObject(), c.key(), "",
                 "override of a component the object does not have");
            return nullptr;
          }
          if (!c->is_object()) {
            Fail(file, &t->gameObject(), c.key(), "", "an override lists fields in an object");
            return nullptr;
          }
          if (!ApplyFields(*comp, c.value(), localRoot, file)) return nullptr;
        }
      }
    }
  } else {
    go = &world_.CreateObject("GameObject", &scene_);
    if (!parent) go->SetActive(false);  // awake only once the whole tree is built
    if (parent) go->transform().SetParent(parent, false);
    ++built_;
    if (!localRoot) localRoot = go;
    if (!ApplyCommon(*go, d, file)) return nullptr;
  }
  if (!localRoot) localRoot = go;
  if (!parent && isInstance) {
    roots_.back().second = active;  // the prefab's root was recorded when it was built
  } else if (!parent) {
    roots_.emplace_back(go, active);
  }
  if (parent) go->SetActive(active);
  if (auto it = d.find("components"); it != d.end())
    if (!AddComponents(*go, *it, localRoot, file)) return nullptr;
  if (auto it = d.find("children"); it != d.end()) {
    if (!it->is_array()) {
      Fail(file, go, "", "", "\"children\" must be a list");
      return nullptr;
    }
    for (const Json& child : *it)
      if (!BuildInto(child, &go->transform(), localRoot == go ? go : localRoot, file))
        return nullptr;
  }
  return go;
}

void ObjectBuilder::FailReference(const Pending& p, const std::string& what) {
  errorFile_ = p.file;
  errorObject_ = p.object;
  errorMember_ = p.member;
  errorWhat_ = what;
  error_ = p.file + ": " + p.object + ": " + p.member + ": " + what;
}

bool ObjectBuilder::Finish() {
  if (!error_.empty()) {
    Abandon();
    return false;
  }
  for (const auto& p : pending_) {
    GameObject* target = nullptr;
    std::string_view path = p->path;
    if (path.empty() || path.front() != '/') {
      FailReference(*p, "object paths start with \"/\" (found \"" + p->path + "\")");
      break;
    }
    if (GameObject* local = p->localRoot.Get()) {
      const std::string prefix = "/" + p->localName;
      if (path == prefix) {
        target = local;
      } else if (path.substr(0, prefix.size() + 1) == prefix + "/") {
        if (Transform* t = local->transform().Find(path.substr(prefix.size() + 1)))
          target = &t->gameObject();
      }
    }
    if (!target) {
      // The scene being built (not yet loaded, so not seen by the world's lookups), then the rest.
      const std::size_t slash = path.find('/', 1);
      const std::string_view rootName =
          path.substr(1, slash == std::string_view::npos ? path.npos : slash - 1);
      const std::string_view rest =
          slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
      for (GameObject* r : scene_.roots()) {
        if (r->name() != rootName || r->IsDestroying()) continue;
        if (Transform* t = r->transform().Find(rest)) {
          target = &t->gameObject();
          break;
        }
      }
      if (!target) target = world_.FindByPath(path);
    }
    // A prefab checked on its own cannot see the scene it will be placed in.
    const bool intoCopy =
        p->localRoot && (path == "/" + p->localName || path.starts_with("/" + p->localName + "/"));
    if (!target && leaveInactive_ && !intoCopy) continue;
    if (!target) {
      FailReference(*p, "no object at \"" + p->path + "\"");
      break;
    }
    std::string err;
    if (!p->assign(*target, err)) {
      FailReference(*p, err);
      break;
    }
  }
  pending_.clear();
  if (!error_.empty()) {
    Abandon();
    return false;
  }
  if (!leaveInactive_)
    for (auto& [root, active] : roots_)
      if (GameObject* g = root.Get()) g->SetActive(active);
  roots_.clear();
  return true;
}

// Destroys the roots now instead of at the end of the frame. error_ is kept, so the builder stays
// failed and its text can still be read.
void ObjectBuilder::Abandon() {
  for (auto& [root, active] : roots_)
    if (GameObject* g = root.Get()) world_.DestroyImmediate(*g);
  roots_.clear();
  pending_.clear();
}

// ---------------------------------------------------------------- describing live objects

namespace {

class CopyWriteContext final : public FieldWriteContext {
 public:
  explicit CopyWriteContext(const GameObject& root) : root_(root) {}
  // With root "Door" at "/House/Door", its child Hinge gives "/Door/Hinge": the walk up collects
  // "/Hinge" and stops at the root. An object outside the tree never meets the root and keeps its
  // full path, so the copy refers to the same object as the original.
  std::string PathOf(const GameObject& object) override {
    // Inside the copied tree, paths are relative to its root name, so they point into the copy.
    std::string rel;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
      if (&t->gameObject() == &root_) return "/" + root_.name() + rel;
      rel.insert(0, "/" + t->gameObject().name());
    }
    return object.Path();
  }

 private:
  const GameObject& root_;
};

// Writes the values out in full, with no link to a prefab the object came from. Children and
// components already being destroyed are left out, so they do not come back in the copy.
Json Describe(const GameObject& g, FieldWriteContext& ctx) {
  Json d;
  d["name"] = g.name();
  d["tag"] = g.tag();
  d["layer"] = g.layer();
  d["active"] = g.activeSelf();
  const Transform& t = g.transform();
  const Vec3 e = t.localEulerAngles();
  d["transform"] = {{"position", {t.localPosition().x, t.localPosition().y, t.localPosition().z}},
                    {"rotation", {e.x, e.y, e.z}},
                    {"scale", {t.localScale().x, t.localScale().y, t.localScale().z}}};
  Json comps = Json::array();
  for (const auto& c : g.components()) {
    if (c->IsDestroying()) continue;
    Json cd;
    cd["type"] = std::string(c->type().name());
    if (auto* b = dynamic_cast<const Behaviour*>(c.get())) cd["enabled"] = b->enabled();
    for (const FieldInfo* f : c->type().fields()) {
      // Names the entry itself uses go in its "fields" object, as data writes them.
      if (f->name == "type" || f->name == "fields" || f->name == "enabled") {
        cd["fields"][f->name] = f->write(*c, ctx);
      } else {
        cd[f->name] = f->write(*c, ctx);
      }
    }
    comps.push_back(std::move(cd));
  }
  d["components"] = std::move(comps);
  Json children = Json::array();
  for (const Transform* child : t.children())
    if (!child->gameObject().IsDestroying()) children.push_back(Describe(child->gameObject(), ctx));
  d["children"] = std::move(children);
  return d;
}

}  // namespace

Json DescribeObject(const GameObject& object) {
  CopyWriteContext ctx(object);
  return Describe(object, ctx);
}

}  // namespace lc::data
