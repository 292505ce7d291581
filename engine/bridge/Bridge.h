// A stand-in for the phone's Java bridge. Native plugin classes are registered under their Java names
// ("com.kx.KXSettings") with static methods, instance methods and a constructor, all called by name with text,
// number and boolean arguments. Looking up a class the desktop lacks gives an absent class whose every call
// fails with BridgeError, the way a missing Java class fails on the phone. Registration stays open: any layer
// may add classes, and a test may replace one.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A value crossing the bridge; monostate is Java's null.
using BridgeValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;
using BridgeArgs = std::vector<BridgeValue>;

struct BridgeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One native object made by a class's constructor; its methods are looked up by name.
class BridgeInstance {
 public:
  using Method = std::function<BridgeValue(const BridgeArgs&)>;
  virtual ~BridgeInstance() = default;
  void AddMethod(std::string name, Method m) { methods_[std::move(name)] = std::move(m); }
  const Method* FindMethod(std::string_view name) const;

 private:
  std::map<std::string, Method, std::less<>> methods_;
};

// A registered class: static methods and an optional constructor.
struct BridgeClassDef {
  using StaticMethod = std::function<BridgeValue(const BridgeArgs&)>;
  using Constructor = std::function<std::shared_ptr<BridgeInstance>(const BridgeArgs&)>;
  std::map<std::string, StaticMethod, std::less<>> statics;
  Constructor constructor;
};

class Bridge {
 public:
  // Adds or replaces the class under its Java name.
  static void Register(std::string javaName, BridgeClassDef def);
  static void Unregister(std::string_view javaName);
  static bool Has(std::string_view javaName);
  // A static method of the class under its Java name, with the errors of JavaClass::CallStatic; no copy of
  // the name is made, for calls that come often (a vibration on every hit).
  static BridgeValue CallStatic(std::string_view javaName, std::string_view method, const BridgeArgs& args);

  // Helpers for the callers of a method: the argument as text (null gives none) or as a number.
  static std::optional<std::string> AsText(const BridgeValue& v);
  static std::int64_t AsInt(const BridgeValue& v);
  static double AsDouble(const BridgeValue& v);
  static bool AsBool(const BridgeValue& v);
};

// A handle to a class by its Java name. When the class is not registered the handle is absent and every
// call throws BridgeError ("java.lang.ClassNotFoundException: <name>").
class JavaClass {
 public:
  explicit JavaClass(std::string javaName);
  const std::string& Name() const { return name_; }
  bool Present() const { return def_ != nullptr; }
  BridgeValue CallStatic(std::string_view method, const BridgeArgs& args = {}) const;

 private:
  friend class JavaObject;
  std::string name_;
  std::shared_ptr<const BridgeClassDef> def_;
};

// An instance made through a class's constructor.
class JavaObject {
 public:
  JavaObject(std::string javaName, const BridgeArgs& args = {});
  BridgeValue Call(std::string_view method, const BridgeArgs& args = {}) const;
  const std::string& ClassName() const { return cls_.Name(); }

 private:
  JavaClass cls_;
  std::shared_ptr<BridgeInstance> instance_;
};

}  // namespace engine
