// Scene and template files: parsing, building staged objects, setting fields, resolving paths.
#include "platform/core/SceneBuilder.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

namespace moto {

// Ordered: fields apply in the order the file gives them, so a preset can be refined after it.
using Json = nlohmann::ordered_json;

// Turns JSON scene and template text into trees of game objects, and hands back either the root
// objects or an error text. Text is first checked for nesting, then parsed into a labelled
// document, and a FileBuild walks that document in two passes: objects and components first, field
// values after, so that a field can name an object described further down. An object entry that
// uses a template starts a nested FileBuild one template level deeper, whose finished root takes
// the entry's place in the tree. Parsed templates are shared through a process-wide cache. The
// first failure ends a build by an exception, which is turned into the error text after the
// objects made so far are discarded.
struct SceneDocument {
    std::string label;
    Json json;
};

namespace {

// Built on first use and shared by all engines in the process, which is why the keys must tell
// their assets apart. It holds parsed documents, not objects: each use of a template builds new
// objects from the same document.
std::map<std::string, std::shared_ptr<SceneDocument>>& templateCache() {
    static std::map<std::string, std::shared_ptr<SceneDocument>> cache;
    return cache;
}

// Counts files, not objects. A template whose root uses the same template never gets deeper in the
// object tree, since the instance takes the place of the entry, so the object limit would not stop
// it; this one does. A scene is at depth 0 and its templates at 1, so the file at depth 16 can
// still be built but cannot use a template itself.
constexpr int kMaxTemplateDepth = 16;
/// Objects nest no deeper than this, templates included: the tree's walks (world transforms,
/// activity, destroying) recurse through it, and the game's scenes use a tenth of it.
constexpr int kMaxObjectDepth = 64;
/// Arrays and objects in a scene file nest no deeper than this. The parser itself keeps its own
/// stack, but what reads the document (and what frees it) recurses.
constexpr int kMaxJsonDepth = 200;

/// A failure in a file: the builder stops at the first one.
struct BuildError {
    // Complete when thrown: it already starts with the file's label, so the catcher passes it on
    // unchanged.
    std::string message;
};

// Declared ahead because the two call each other: a FileBuild meets a template entry and calls
// this, and this runs another FileBuild.
GameObject* buildTemplateAt(Engine& engine, const std::string& resourcePath, int depth, int objectDepth,
                            std::string& error);
std::shared_ptr<SceneDocument> parseFile(const std::filesystem::path& file, std::string& error);

// A field value read in the first pass and applied in the second. Until then the object and
// component must stay alive, which holds because objects are discarded only after the build has
// stopped.
struct PendingField {
    GameObject* object;
    Component* component;
    const FieldInfo* field;
    // Points into the parsed document, not to a copy, so the document must outlive the build and
    // must not change during it.
    const Json* value;
    std::string where;  // object path and Type.field for the message
};

// One pass over one document, used once: the lists of roots, made objects and pending fields start
// empty and are not reset between calls.
class FileBuild {
public:
    /// `objectDepth` is how deep the file's roots sit: a template's roots sit where it is used.
    FileBuild(Engine& engine, std::string label, int depth, int objectDepth)
        : engine_(engine), label_(std::move(label)), depth_(depth), objectDepth_(objectDepth) {}

    // Returns the roots in file order. An empty list of objects is accepted here and gives no
    // roots; that a template needs exactly one is checked by buildTemplateAt.
    std::vector<GameObject*> build(const Json& doc) {
        if (!doc.is_object()) fail("", "the file must hold a JSON object with \"objects\"");
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() != "objects") fail("", "unknown key \"" + it.key() + "\"");
        }
        auto objects = doc.find("objects");
        if (objects == doc.end() || !objects->is_array()) fail("", "\"objects\" must be a list of objects");
        // A root enters roots_ only once its whole subtree is built. One that fails halfway is
        // known through built_ alone, so cleaning up must go by built_.
        for (const Json& desc : *objects) roots_.push_back(&buildObject(desc, nullptr, "", objectDepth_));
        // Runs after the last object exists, so paths can point forward in the file. Fields are
        // set in the order they were read: by object, then component, then key.
        for (const PendingField& p : pending_) setField(p);
        return roots_;
    }

    const std::vector<GameObject*>& roots() const { return roots_; }

private:
    // Gives "label: where: what", or "label: what" when there is no object path yet. It never
    // returns, so the code after a failed check may rely on the check.
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw BuildError{label_ + ": " + (where.empty() ? "" : where + ": ") + what};
    }

    // Builds an entry, then its children by recursion. `level` is 0 for a scene's roots and grows
    // by one per child, so levels 0 to 63 pass and 64 fails. The object must be attached to its
    // parent or listed in built_ before anything else can fail, or the cleanup would not find it.
    GameObject& buildObject(const Json& desc, GameObject* parent, const std::string& parentPath, int level) {
        if (!desc.is_object()) fail(parentPath, "an object entry must be a JSON object");
        if (level >= kMaxObjectDepth)
            fail(parentPath, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        static const std::set<std::string> known = {"name",     "tag",      "layer", "active",
                                                    "position", "rotation", "scale", "components",
                                                    "children", "template", "keep"};
        std::string name;
        if (auto n = desc.find("name"); n != desc.end()) {
            if (!n->is_string()) fail(parentPath, "\"name\" must be a text");
            name = n->get<std::string>();
        }
        // For messages only, until the object exists: an entry with a template may leave out its
        // name, and the real one is then known only from the built instance.
        const std::string provisional = parentPath.empty() ? name : parentPath + "/" + name;
        for (auto it = desc.begin(); it != desc.end(); ++it) {
            // A misspelt key stops the build here, before the object is made, instead of being
            // silently ignored.
            if (!known.count(it.key())) fail(provisional, "unknown key \"" + it.key() + "\"");
        }

        GameObject* object = nullptr;
        if (auto t = desc.find("template"); t != desc.end()) {
            if (!t->is_string()) fail(provisional, "\"template\" must be a resources path");
            object = buildTemplateInstance(t->get<std::string>(), provisional, level);
            // The template's own fields were set when its build ended, so paths inside it were
            // resolved with the old name and renaming the root here does not break them.
            if (!name.empty()) object->setName(name);
        } else {
            if (name.empty()) fail(parentPath, "an object needs a \"name\"");
            object = &engine_.makeObject(name, true);
        }
        if (parent) {
            // A template instance arrives complete and gets its parent only now. While its own
            // fields were being set it had none, so a ".." from its root could not lead into the
            // surrounding scene.
            object->setParent(parent, false);
        } else {
            // Only parentless objects are listed; the others are reached through their root. For a
            // template instance this also passes the duty to discard it from the finished inner
            // build to this one.
            built_.push_back(object);
        }
        // Uses the object's real name, so an unnamed entry reports the name its template gave it.
        // From here on, the settings in the entry apply on top of those the template made.
        const std::string path = parentPath.empty() ? object->name() : parentPath + "/" + object->name();

        if (auto v = desc.find("tag"); v != desc.end()) {
            if (!v->is_string()) fail(path, "\"tag\" must be a text");
            object->setTag(v->get<std::string>());
        }
        if (auto v = desc.find("layer"); v != desc.end()) {
            if (v->is_string()) {
                object->setLayer(GameObject::layerFromName(v->get<std::string>()));
            } else if (v->is_number_integer() && v->get<int>() >= 0 && v->get<int>() < 32) {
                object->setLayer(v->get<int>());
            } else {
                fail(path, "\"layer\" must be a layer name or a number from 0 to 31");
            }
        }
        if (auto v = desc.find("active"); v != desc.end()) {
            if (!v->is_boolean()) fail(path, "\"active\" must be true or false");
            object->setActive(v->get<bool>());
        }
        if (auto v = desc.find("keep"); v != desc.end()) {
            if (!v->is_boolean()) fail(path, "\"keep\" must be true or false");
            if (parent && v->get<bool>()) fail(path, "only root objects can be kept across scene loads");
            keep_.insert(object);
        }
        Transform& tr = object->transform();
        if (auto v = desc.find("position"); v != desc.end()) tr.setLocalPosition(vec3(*v, path, "position"));
        if (auto v = desc.find("scale"); v != desc.end()) tr.setLocalScale(vec3(*v, path, "scale"));
        if (auto v = desc.find("rotation"); v != desc.end()) {
            glm::quat q;
            // An empty text from the codec means success; otherwise it is the reason, and `q` is
            // not used.
            std::string err = ValueCodec<glm::quat>::from(toValue(*v, path + ": rotation"), q);
            if (!err.empty()) fail(path, "rotation: " + err);
            tr.setLocalRotation(q);
        }

        if (auto comps = desc.find("components"); comps != desc.end()) {
            if (!comps->is_array()) fail(path, "\"components\" must be a list");
            // Added to whatever components a template already gave the object; an entry here does
            // not look up an existing component to change its fields.
            for (const Json& c : *comps) buildComponent(*object, c, path);
        }
        if (auto children = desc.find("children"); children != desc.end()) {
            if (!children->is_array()) fail(path, "\"children\" must be a list");
            // The returned reference is not needed: the child is already attached to this object.
            // Children listed here join those that came with a template.
            for (const Json& child : *children) buildObject(child, object, path, level + 1);
        }
        return *object;
    }

    // Takes an entry with exactly one key, the type name, as in {"Wheel": {"radius": 0.3}}. The
    // component joins the object at once, but its fields are only checked for existence and
    // queued; the values are set by setField after all objects are built.
    void buildComponent(GameObject& object, const Json& desc, const std::string& path) {
        if (!desc.is_object() || desc.size() != 1) {
            fail(path, "a component entry must be {\"TypeName\": {fields}}");
        }
        const std::string typeName = desc.begin().key();
        const Json& fields = desc.begin().value();
        const TypeInfo* type = Registry::global().find(typeName);
        if (!type) fail(path, "unknown component type \"" + typeName + "\"");
        std::unique_ptr<Component> made = createComponent(typeName);
        if (!made) fail(path, "the type \"" + typeName + "\" cannot be added to an object");
        // The object takes ownership here, so the raw pointer kept for the pending fields is valid
        // as long as the object keeps the component. If a later check fails, the component goes
        // with its object.
        Component* component = object.addComponent(std::move(made));
        if (!fields.is_object()) fail(path + ": " + typeName, "the fields must be a JSON object");
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const FieldInfo* field = type->field(it.key());
            const std::string where = path + ": " + typeName + "." + it.key();
            if (!field) fail(path, typeName + " has no field \"" + it.key() + "\"");
            pending_.push_back({&object, component, field, &it.value(), where});
        }
    }

    // The instance's root sits at `level` itself, not one below, because it stands for the entry
    // that names it. A failure inside the template already carries that file's label, and this
    // file's label and object path are put in front, so the message shows the chain of use.
    GameObject* buildTemplateInstance(const std::string& resourcePath, const std::string& where, int level) {
        if (depth_ >= kMaxTemplateDepth)
            fail(where, "templates nest too deeply (a template that uses itself?)");
        std::string error;
        GameObject* root = buildTemplateAt(engine_, resourcePath, depth_ + 1, level, error);
        if (!root) fail(where, error);
        return root;
    }

    // The declared kind of the field decides how the JSON is read: the same text is a path to look
    // up for an object field and plain text for a text field. An error text from the setter ends
    // the build like any other failure.
    void setField(const PendingField& p) {
        Value value;
        if (p.field->kind == Value::Kind::Object) {
            value = resolve(*p.value, *p.object, p.where);
        } else if (p.field->kind == Value::Kind::List && p.field->elementKind == Value::Kind::Object) {
            // Null is refused for the list as a whole, though a single entry may be null and then
            // gives an empty reference.
            if (!p.value->is_array())
                throw BuildError{label_ + ": " + p.where + ": expected a list of object paths"};
            std::vector<Value> list;
            for (const Json& e : *p.value) list.push_back(resolve(e, *p.object, p.where));
            value = Value(std::move(list));
        } else {
            value = toValue(*p.value, p.where);
        }
        std::string err = p.field->set(*p.component, value);
        if (!err.empty()) throw BuildError{label_ + ": " + p.where + ": " + err};
    }

    // Null or an empty path means no object and is not an error; a path that leads nowhere is.
    // This is what keeps a mistyped reference from passing as an empty one.
    Value resolve(const Json& v, GameObject& from, const std::string& where) {
        if (v.is_null()) return {};
        if (!v.is_string()) throw BuildError{label_ + ": " + where + ": expected an object path"};
        const std::string path = v.get<std::string>();
        if (path.empty()) return {};
        GameObject* target = findPath(path, from);
        if (!target) throw BuildError{label_ + ": " + where + ": no object at path \"" + path + "\""};
        return Value::object(target);
    }

    // "Bike/Wheel" starts at the root Bike and goes on from part 1 with find("Wheel"). "../Wheel"
    // starts at the object that owns the component and walks from part 0: to its parent, then to
    // Wheel. The caller has ruled out an empty path, so there is at least one part.
    GameObject* findPath(const std::string& path, GameObject& from) {
        std::vector<std::string> parts;
        std::stringstream in(path);
        for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
        GameObject* at = nullptr;
        std::size_t i = 0;
        if (parts[0] == "." || parts[0] == "..") {
            at = &from;
        } else {
            // The file's own roots come before objects already in the engine, and with equal names
            // the first in the file wins. The list is complete by now, since fields are set after
            // the last root is built.
            for (GameObject* r : roots_) {
                if (r->name() == parts[0]) {
                    at = r;
                    break;
                }
            }
            if (!at) at = engine_.findByPath(parts[0]);  // objects kept from earlier scenes
            if (!at) return nullptr;
            i = 1;
        }
        // Stops as soon as a step gives null, such as ".." above a root, and the caller then
        // reports the whole path.
        for (; i < parts.size() && at; ++i) {
            if (parts[i] == ".") continue;
            at = parts[i] == ".." ? at->parent() : at->find(parts[i]);
        }
        return at;
    }

    glm::vec3 vec3(const Json& v, const std::string& path, const char* key) {
        auto n = toValue(v, path).numbers(3);
        if (!n) fail(path, std::string("\"") + key + "\" must be a list of three numbers");
        return glm::vec3(*n);
    }

    // Converts by JSON type alone, lists by recursion. Whole numbers become int and those with a
    // fraction or exponent double, so 2 and 2.0 give different kinds of value. A JSON object is
    // refused, also inside a list.
    Value toValue(const Json& v, const std::string& where) {
        switch (v.type()) {
            case Json::value_t::null:
                return {};
            case Json::value_t::boolean:
                return Value(v.get<bool>());
            case Json::value_t::number_integer:
            case Json::value_t::number_unsigned: {
                const auto i = v.get<long long>();
                // The value is held as a 32-bit int, so 3000000000 is reported instead of being
                // cut down by the cast.
                if (i < INT32_MIN || i > INT32_MAX)
                    throw BuildError{label_ + ": " + where + ": number out of range"};
                return Value(static_cast<int>(i));
            }
            case Json::value_t::number_float:
                return Value(v.get<double>());
            case Json::value_t::string:
                return Value(v.get<std::string>());
            case Json::value_t::array: {
                std::vector<Value> list;
                for (const Json& e : v) list.push_back(toValue(e, where));
                return Value(std::move(list));
            }
            default:
                throw BuildError{label_ + ": " + where + ": expected a value, got a JSON object"};
        }
    }

public:
    /// Objects made by this build that have no parent (the roots, including failed partial ones).
    std::vector<GameObject*> built_;
    std::set<GameObject*> keep_;

private:
    Engine& engine_;
    std::string label_;
    int depth_;
    int objectDepth_;
    std::vector<GameObject*> roots_;
    std::vector<PendingField> pending_;
};

/// Builds a whole document; on failure removes every object it made and reports why.
std::optional<std::vector<GameObject*>> buildDocument(Engine& engine, const SceneDocument& doc, int depth,
                                                      int objectDepth, std::string& error,
                                                      std::set<GameObject*>* keep) {
    // Lives outside the try block so that built_ is still there for the cleanup after a throw.
    FileBuild build(engine, doc.label, depth, objectDepth);
    try {
        std::vector<GameObject*> roots = build.build(doc.json);
        // Handed out only on success. Template builds pass null here, so the marks made inside a
        // template file do not reach the scene.
        if (keep) *keep = build.keep_;
        return roots;
    } catch (const BuildError& e) {
        // BuildError does not derive from std::exception and needs its own handler. The handler
        // below adds the label, which exceptions from the JSON library or a setter lack.
        error = e.message;
    } catch (const std::exception& e) {
        error = doc.label + ": " + e.what();
    }
    SceneBuilder::discard(engine, build.built_);
    return std::nullopt;
}

std::shared_ptr<SceneDocument> parseAsset(const AssetFiles& assets, const std::string& name,
                                          std::string& error);

// Gives the template's single root, or null with `error` set and nothing left behind.
GameObject* buildTemplateAt(Engine& engine, const std::string& resourcePath, int depth, int objectDepth,
                            std::string& error) {
    auto& cache = templateCache();
    // Keyed by the assets folder too: engines of other assets (tests) have other templates.
    const std::string key = engine.assets().origin() + "\n" + resourcePath;
    // Holds a share of the document for the whole build, so the values that pending fields point
    // to stay alive even if the cache entry goes.
    std::shared_ptr<SceneDocument> doc;
    if (auto it = cache.find(key); it != cache.end()) {
        doc = it->second;
    } else {
        // Checked only on a cache miss, as only paths that passed are ever stored. The test for
        // empty comes first because the last one reads the first character. ".." is refused
        // anywhere, even within a name such as "a..b".
        if (resourcePath.empty() || resourcePath.find("..") != std::string::npos || resourcePath[0] == '/') {
            error = "template \"" + resourcePath + "\": not a resources path";
            return nullptr;
        }
        doc = parseAsset(engine.assets(), "resources/" + resourcePath + ".json", error);
        if (!doc) return nullptr;
        // Stored before the build, so a template nested in itself is parsed once. A failed read or
        // parse is not stored, and the next use tries again.
        cache[key] = doc;
    }
    auto roots = buildDocument(engine, *doc, depth, objectDepth, error, nullptr);
    if (!roots) return nullptr;
    if (roots->size() != 1) {
        // The inner build succeeded and therefore discarded nothing, so its roots must be removed
        // here.
        SceneBuilder::discard(engine, *roots);
        error = doc->label + ": a template must have exactly one root object";
        return nullptr;
    }
    return roots->front();
}

/// The line where arrays and objects first nest deeper than `limit` (outside strings and comments),
/// or 0 when they never do.
int lineTooDeep(const std::string& text, int limit) {
    int depth = 0;
    int line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (c == '"') {
            // Brackets inside strings must not count. A backslash skips the next character, so an
            // escaped quote does not end the string.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') {
                    ++i;
                } else if (text[i] == '\n') {
                    ++line;
                }
            }
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i) {
                if (text[i] == '\n') ++line;
            }
            ++i;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return line;
        } else if ((c == '}' || c == ']') && depth > 0) {
            // A stray closing bracket cannot push the depth below 0, which would let later text
            // nest deeper than the limit.
            --depth;
        }
    }
    // Lines count from 1, so 0 is free to mean "none" and the caller can test the result as a
    // condition.
    return 0;
}

/// Parses a scene file's text (comments allowed) into `doc`; false with `error` naming `label`.
bool parseText(const std::string& text, const std::string& label, SceneDocument& doc, std::string& error) {
    if (const int line = lineTooDeep(text, kMaxJsonDepth)) {
        error = label + ": line " + std::to_string(line) + ": lists and objects nest deeper than " +
                std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    doc.label = label;
    // The arguments mean no callback, no exceptions and comments ignored. Bad text therefore gives
    // a discarded value, which must be tested before use.
    doc.json = Json::parse(text, nullptr, false, true);
    if (doc.json.is_discarded()) {
        error = label + ": not valid JSON";
        return false;
    }
    return true;
}

std::shared_ptr<SceneDocument> parseFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read (missing?)";
        return nullptr;
    }
    std::stringstream text;
    // An empty file leaves the text empty, and the parser then rejects it as not valid JSON.
    text << in.rdbuf();
    auto doc = std::make_shared<SceneDocument>();
    if (!parseText(text.str(), file.string(), *doc, error)) return nullptr;
    return doc;
}

std::shared_ptr<SceneDocument> parseAsset(const AssetFiles& assets, const std::string& name,
                                          std::string& error) {
    const std::string label = assets.describe(name);
    std::string reason;
    const std::optional<std::string> text = assets.read(name, reason);
    if (!text) {
        error = label + ": cannot be read (" + reason + ")";
        return nullptr;
    }
    auto doc = std::make_shared<SceneDocument>();
    if (!parseText(*text, label, *doc, error)) return nullptr;
    return doc;
}

}  // namespace

// Reads the path directly from disk rather than through the engine's assets. The document is not
// cached, so a changed file is seen at the next call; templates it uses still come from the cache.
std::optional<std::vector<GameObject*>> SceneBuilder::buildFile(const std::filesystem::path& file,
                                                                std::string& error) {
    auto doc = parseFile(file, error);
    if (!doc) return std::nullopt;
    // Cleared before the build because a failed one does not write to it, and marks from an
    // earlier scene would otherwise remain.
    keep_.clear();
    return buildDocument(engine_, *doc, 0, 0, error, &keep_);
}

std::optional<std::vector<GameObject*>> SceneBuilder::buildAsset(const std::string& name,
                                                                 std::string& error) {
    auto doc = parseAsset(engine_.assets(), name, error);
    if (!doc) return std::nullopt;
    keep_.clear();
    return buildDocument(engine_, *doc, 0, 0, error, &keep_);
}

// The label stands in for a file name in messages. The document is a local: that is enough,
// because the pending fields that point into it are gone when buildDocument returns.
std::optional<std::vector<GameObject*>> SceneBuilder::buildText(const std::string& text,
                                                                const std::string& label,
                                                                std::string& error) {
    SceneDocument doc;
    if (!parseText(text, label, doc, error)) return std::nullopt;
    keep_.clear();
    return buildDocument(engine_, doc, 0, 0, error, &keep_);
}

// Starts at depth 0, as a scene does, and shares the cache and path checks with templates used
// inside files.
GameObject* SceneBuilder::buildTemplate(const std::string& resourcePath, std::string& error) {
    return buildTemplateAt(engine_, resourcePath, 0, 0, error);
}

// The next use of any template reads its file again. Objects already built are not affected, as
// they do not refer to the documents.
void SceneBuilder::clearCache() {
    templateCache().clear();
}

void SceneBuilder::discard(Engine& engine, const std::vector<GameObject*>& roots) {
    engine.discardStaged(roots);
}

}  // namespace moto
