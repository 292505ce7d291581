// The bridge registry and the desktop's own native classes. The desktop provides "com.kx.KXSettings": its
// static getSetting(name) returns the text of the first element of that name in KXSettings.xml, looked up
// element by element: first in the data directory's KXSettings.xml (a publisher or a player sets servers and
// addresses there without rebuilding), then in the packaged text asset "KXSettings"; null when neither has it.
#include "engine/bridge/Bridge.h"

#include <tinyxml2.h>

#include <mutex>

#include "engine/device/Device.h"
#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Keeps a table from Java names to class definitions and runs calls by finding the class, then the
// method in it. This mutex guards the table alone: FindClass copies a shared pointer out under it
// and the method runs after it is released, so a method may itself register or call classes. A
// definition that is replaced or removed lives on while a call or a JavaClass handle still holds
// it. A class or method that is not found ends in a BridgeError.
std::mutex gMu;

// Searches depth first in document order: an element, then its descendants, then its next sibling.
// In <a><b><c/></b><c/></a> the name c finds the one inside b. A null start gives null, which
// covers elements without children. The result belongs to the document, so callers copy the text
// before the document goes away.
const tinyxml2::XMLElement* FindElement(const tinyxml2::XMLElement* e, const char* name) {
  for (; e; e = e->NextSiblingElement()) {
    if (std::string_view(e->Name()) == name) return e;
    if (auto* found = FindElement(e->FirstChildElement(), name)) return found;
  }
  return nullptr;
}

// The element's text in the data directory's settings file, or none when the file, or the element, is not there.
// A file that does not parse is reported once per content and otherwise ignored.
std::optional<std::string> DataDirSetting(const std::string& name) {
  const std::string path = Device::DataPath("KXSettings.xml");
  auto text = Files::ReadAll(path);
  if (!text) return std::nullopt;
  tinyxml2::XMLDocument doc;
  if (doc.Parse(text->c_str(), text->size()) != tinyxml2::XML_SUCCESS) {
    static std::string reported;
    if (reported != *text) {
      reported = *text;
      Log::Warning(path + " is not readable XML (" + doc.ErrorStr() + "); the packaged settings are used");
    }
    return std::nullopt;
  }
  const auto* el = FindElement(doc.RootElement(), name.c_str());
  if (!el) return std::nullopt;
  const char* value = el->GetText();
  // An element without text gives an empty string, not none, so an empty entry here still
  // overrides the packaged one.
  return std::string(value ? value : "");
}

BridgeClassDef SettingsClass() {
  BridgeClassDef def;
  def.statics["getSetting"] = [](const BridgeArgs& args) -> BridgeValue {
    if (args.size() != 1) throw BridgeError("getSetting expects one argument");
    auto name = Bridge::AsText(args[0]);
    // Only null is refused; a number or boolean is turned into text and looked up as a name.
    if (!name) throw BridgeError("java.lang.NullPointerException: elementName");
    if (auto own = DataDirSetting(*name)) return *own;
    Engine* e = Engine::Current();
    // Having no current engine counts as a missing asset. This is reached only when the data
    // directory gave no value, so a setting found there needs no engine.
    auto asset = e ? e->Res().LoadText("KXSettings") : nullptr;
    if (!asset) throw BridgeError("java.io.FileNotFoundException: KXSettings.xml");
    tinyxml2::XMLDocument doc;
    if (doc.Parse(asset->text.c_str(), asset->text.size()) != tinyxml2::XML_SUCCESS)
      throw BridgeError(std::string("KXSettings.xml: ") + doc.ErrorStr());
    const auto* el = FindElement(doc.RootElement(), name->c_str());
    // Null means the element is absent; an element that is present but has no text gives an empty
    // string below.
    if (!el) return std::monostate{};
    const char* text = el->GetText();
    return std::string(text ? text : "");
  };
  return def;
}

// The caller must hold gMu while it uses the map. The table is built at first use with the
// desktop's class already in it, so a later Register under that name replaces the built-in one.
// The transparent comparison lets a string_view be looked up without making a string.
std::map<std::string, std::shared_ptr<const BridgeClassDef>, std::less<>>& Registry() {
  static std::map<std::string, std::shared_ptr<const BridgeClassDef>, std::less<>> reg = [] {
    std::map<std::string, std::shared_ptr<const BridgeClassDef>, std::less<>> r;
    r["com.kx.KXSettings"] = std::make_shared<const BridgeClassDef>(SettingsClass());
    return r;
  }();
  return reg;
}

std::shared_ptr<const BridgeClassDef> FindClass(std::string_view name) {
  std::lock_guard<std::mutex> l(gMu);
  auto& reg = Registry();
  auto it = reg.find(name);
  return it == reg.end() ? nullptr : it->second;
}

}  // namespace

// The pointer leads into the instance's own map: it stays good while the instance lives, even when
// other methods are added.
const BridgeInstance::Method* BridgeInstance::FindMethod(std::string_view name) const {
  auto it = methods_.find(name);
  return it == methods_.end() ? nullptr : &it->second;
}

void Bridge::Register(std::string javaName, BridgeClassDef def) {
  std::lock_guard<std::mutex> l(gMu);
  Registry()[std::move(javaName)] = std::make_shared<const BridgeClassDef>(std::move(def));
}

void Bridge::Unregister(std::string_view javaName) {
  std::lock_guard<std::mutex> l(gMu);
  auto& reg = Registry();
  auto it = reg.find(javaName);
  // Erased through the iterator because erasing by a string_view key needs C++23. An unknown name
  // changes nothing.
  if (it != reg.end()) reg.erase(it);
}

bool Bridge::Has(std::string_view javaName) { return FindClass(javaName) != nullptr; }

// Whole numbers print plainly, while a double gets six decimals: 1.5 becomes "1.500000".
std::optional<std::string> Bridge::AsText(const BridgeValue& v) {
  if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* b = std::get_if<bool>(&v)) return std::string(*b ? "true" : "false");
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  return std::to_string(std::get<double>(v));
}

// A double is cut towards zero, so 2.9 gives 2 and -2.9 gives -2. Text is not parsed: "5" throws.
std::int64_t Bridge::AsInt(const BridgeValue& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  throw BridgeError("bridge value is not a number");
}

// Unlike AsInt, this refuses booleans.
double Bridge::AsDouble(const BridgeValue& v) {
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  throw BridgeError("bridge value is not a number");
}

// Any integer but 0 is true; doubles, text and null throw.
bool Bridge::AsBool(const BridgeValue& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
  throw BridgeError("bridge value is not a boolean");
}

BridgeValue Bridge::CallStatic(std::string_view javaName, std::string_view method, const BridgeArgs& args) {
  std::shared_ptr<const BridgeClassDef> def = FindClass(javaName);
  if (!def) throw BridgeError("java.lang.ClassNotFoundException: " + std::string(javaName));
  auto it = def->statics.find(method);
  if (it == def->statics.end())
    throw BridgeError("java.lang.NoSuchMethodError: " + std::string(javaName) + "." + std::string(method));
  return it->second(args);
}

// The class is looked up once, here, so a handle made before Register stays absent. name_ must
// remain declared before def_, since the lookup reads it.
JavaClass::JavaClass(std::string javaName) : name_(std::move(javaName)), def_(FindClass(name_)) {}

BridgeValue JavaClass::CallStatic(std::string_view method, const BridgeArgs& args) const {
  if (!def_) throw BridgeError("java.lang.ClassNotFoundException: " + name_);
  auto it = def_->statics.find(method);
  if (it == def_->statics.end())
    throw BridgeError("java.lang.NoSuchMethodError: " + name_ + "." + std::string(method));
  return it->second(args);
}

JavaObject::JavaObject(std::string javaName, const BridgeArgs& args) : cls_(std::move(javaName)) {
  if (!cls_.def_) throw BridgeError("java.lang.ClassNotFoundException: " + cls_.name_);
  if (!cls_.def_->constructor) throw BridgeError("java.lang.NoSuchMethodError: " + cls_.name_ + ".<init>");
  instance_ = cls_.def_->constructor(args);
  // Refusing a null instance here lets Call use instance_ without a check.
  if (!instance_) throw BridgeError("java.lang.InstantiationException: " + cls_.name_);
}

BridgeValue JavaObject::Call(std::string_view method, const BridgeArgs& args) const {
  const auto* m = instance_->FindMethod(method);
  if (!m) throw BridgeError("java.lang.NoSuchMethodError: " + cls_.Name() + "." + std::string(method));
  return (*m)(args);
}

}  // namespace engine
