/*
 * Joins the game to a host object that lives in a Java virtual machine. Game calls go out through
 * JniHostBridge, which finds the class, static field and method by name and turns Java exceptions
 * into HostError. Java's native methods come in on the thread that calls them and post to the
 * queue Attach installed, while a history choice waits for TakeHistoryRequest. Create finds or
 * starts the JVM and passes it to Attach. One mutex guards the queue pointer and the waiting
 * choice. Without FITGAME_HAS_JNI, Create and Attach fail with a reason.
 */
#include "app/JniHost.h"

#include "engine/core/Log.h"
#include "engine/host/MessageQueue.h"

#ifdef FITGAME_HAS_JNI
#include <jni.h>

#include <mutex>
#include <set>
#include <vector>

#include "app/JniStrings.h"
#endif

namespace fitgame {

#ifdef FITGAME_HAS_JNI
namespace {

// The queue the Java side's native methods post to. One game at a time
// takes Java messages; a message with no game is logged and dropped.
std::mutex g_queueMutex;
// Not owned. Attach points it at the game's queue and the JniHost destructor sets it back to null,
// both under g_queueMutex.
fe::MessageQueue* g_queue = nullptr;

void PostFromJava(JNIEnv* env, jstring object, jstring operation, jstring text) {
  fe::HostMessage m{JavaToUtf8(env, object), JavaToUtf8(env, operation), JavaToUtf8(env, text)};
  // Taken after the strings are converted, to keep JNI work outside it, and held through Post, so
  // the pointer cannot be cleared between the test and its use.
  std::lock_guard lock(g_queueMutex);
  if (!g_queue) {
    fe::log::Line("jni: no game is running; " + m.operation + " dropped");
    return;
  }
  g_queue->Post(std::move(m));
}

// The history the Java side last chose, until the game's thread takes it:
// the file is opened there, between frames, like every other change.
std::optional<std::optional<std::string>> g_historyRequest;

// The nested optional tells three cases apart. An empty outer one means Java has asked for
// nothing; an outer one holding nullopt means Java passed null and wants no history; a string
// inside is the path, where "" picks the default file. A second choice made before the game takes
// the first replaces it.
void JNICALL NativeSetHistory(JNIEnv* env, jclass, jstring path) {
  std::optional<std::string> choice;
  if (path) choice = JavaToUtf8(env, path);
  std::lock_guard lock(g_queueMutex);
  g_historyRequest = std::move(choice);
}

void JNICALL NativeSend(JNIEnv* env, jclass, jstring operation, jstring text) {
  PostFromJava(env, nullptr, operation, text);
}
void JNICALL NativeSendTo(JNIEnv* env, jclass, jstring object, jstring operation, jstring text) {
  PostFromJava(env, object, operation, text);
}

// The pending Java exception as text, cleared.
std::string TakeException(JNIEnv* env) {
  jthrowable t = env->ExceptionOccurred();
  if (!t) return "no exception";
  // Cleared before the lookups below, because JNI allows hardly any calls while an exception is
  // pending.
  env->ExceptionClear();
  std::string text = "a Java exception";
  if (jclass c = env->GetObjectClass(t)) {
    if (jmethodID m = env->GetMethodID(c, "toString", "()Ljava/lang/String;")) {
      auto s = static_cast<jstring>(env->CallObjectMethod(t, m));
      // toString is Java code and can throw too. That second exception is dropped and the general
      // text stays.
      if (env->ExceptionCheck())
        env->ExceptionClear();
      else if (s)
        text = JavaToUtf8(env, s);
    } else {
      env->ExceptionClear();
    }
  }
  return text;
}

// A static object field of `c` found by name whatever type it is declared
// with (the class itself, a superclass, an interface): through reflection,
// since JNI's own lookup needs the exact type. Declared in `c` or, when
// public, inherited. Null with the exception pending when there is none.
jfieldID StaticFieldByName(JNIEnv* env, jclass c, const std::string& name) {
  jclass classClass = env->FindClass("java/lang/Class");
  if (!classClass) return nullptr;
  jmethodID declared =
      env->GetMethodID(classClass, "getDeclaredField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
  jmethodID inherited = env->GetMethodID(classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
  if (!declared || !inherited) return nullptr;
  jstring jname = Utf8ToJava(env, name);
  if (!jname) return nullptr;
  jobject field = env->CallObjectMethod(c, declared, jname);
  if (!field) {
    // getDeclaredField throws when the name is absent, and that exception must go before getField
    // can be tried. If getField fails as well, its exception stays pending for the caller to
    // report.
    env->ExceptionClear();
    field = env->CallObjectMethod(c, inherited, jname);
  }
  if (!field) return nullptr;
  // Only a static field of an object type will do.
  jclass fieldClass = env->FindClass("java/lang/reflect/Field");
  jclass modifierClass = env->FindClass("java/lang/reflect/Modifier");
  if (!fieldClass || !modifierClass) return nullptr;
  jmethodID modifiers = env->GetMethodID(fieldClass, "getModifiers", "()I");
  jmethodID type = env->GetMethodID(fieldClass, "getType", "()Ljava/lang/Class;");
  jmethodID isPrimitive = env->GetMethodID(classClass, "isPrimitive", "()Z");
  jmethodID isStatic = env->GetStaticMethodID(modifierClass, "isStatic", "(I)Z");
  if (!modifiers || !type || !isPrimitive || !isStatic) return nullptr;
  const jint mods = env->CallIntMethod(field, modifiers);
  jobject fieldType = env->CallObjectMethod(field, type);
  if (env->ExceptionCheck() || !fieldType) return nullptr;
  // The caller reads the field with GetStaticObjectField, which suits neither an instance field
  // nor a primitive such as an int. Throwing here lets the caller report it just like an absent
  // field.
  if (!env->CallStaticBooleanMethod(modifierClass, isStatic, mods) || env->CallBooleanMethod(fieldType, isPrimitive)) {
    env->ThrowNew(env->FindClass("java/lang/NoSuchFieldError"), (name + " is not a static object field").c_str());
    return nullptr;
  }
  return env->FromReflectedField(field);
}

class JniHostBridge : public fe::HostBridge {
 public:
  explicit JniHostBridge(JavaVM* vm) : vm_(vm) {}

  void Call(const std::string& cls, const std::string& field, const std::string& method,
            const std::optional<std::string>& arg) override {
    JNIEnv* env = nullptr;
    // Succeeds when this thread is already attached to the JVM; only a thread new to it is
    // attached below.
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
      if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        throw fe::HostError("jni: cannot attach the thread to the JVM");
    }
    // A native thread that does not return to Java would keep its local references until it
    // detaches, so they would pile up call after call. The frame frees them together, and it is
    // popped on the throwing path too.
    if (env->PushLocalFrame(32) != JNI_OK) throw fe::HostError("jni: out of memory: " + TakeException(env));
    try {
      call(env, cls, field, method, arg);
    } catch (...) {
      env->PopLocalFrame(nullptr);
      throw;
    }
    env->PopLocalFrame(nullptr);
  }

 private:
  void call(JNIEnv* env, const std::string& cls, const std::string& field, const std::string& method,
            const std::optional<std::string>& arg) {
    // FindClass wants slashes: "a.b.Host" is looked up as "a/b/Host".
    std::string slashed = cls;
    for (char& c : slashed)
      if (c == '.') c = '/';
    jclass c = env->FindClass(slashed.c_str());
    if (!c) throw missing(cls, "host class missing: " + cls + " (" + TakeException(env) + ")");
    jfieldID f = StaticFieldByName(env, c, field);
    if (!f)
      throw missing(cls + "." + field, "host field missing: " + cls + "." + field + " (" + TakeException(env) + ")");
    jobject obj = env->GetStaticObjectField(c, f);
    if (!obj) throw fe::HostError("host field " + cls + "." + field + " holds null");
    // The method is looked up on the object's own class, so the field may be declared as an
    // interface or a superclass. It must return void and take one String, or nothing when there is
    // no argument.
    jclass oc = env->GetObjectClass(obj);
    jmethodID m = env->GetMethodID(oc, method.c_str(), arg ? "(Ljava/lang/String;)V" : "()V");
    if (!m) throw fe::HostError("host method missing: " + method + " (" + TakeException(env) + ")");
    if (arg) {
      jstring s = Utf8ToJava(env, *arg);
      if (!s) throw fe::HostError("jni: cannot make the argument of " + method + ": " + TakeException(env));
      env->CallVoidMethod(obj, m, s);
    } else {
      env->CallVoidMethod(obj, m);
    }
    if (env->ExceptionCheck()) throw fe::HostError("host method " + method + " raised " + TakeException(env));
  }

  // A missing class or field is logged the first time only: the game's
  // calls fail quietly, but the host's developer must learn why.
  fe::HostError missing(const std::string& what, const std::string& text) {
    // Only the log line is limited; each failing call still gets its HostError. The key is the
    // class or "class.field", so a field missing from a class that exists gets a line of its own.
    std::lock_guard lock(reportedMutex_);
    if (reported_.insert(what).second) fe::log::Line("jni: " + text + "; calls to it fail from now on");
    return fe::HostError(text);
  }

  JavaVM* vm_;
  std::mutex reportedMutex_;
  std::set<std::string> reported_;
};

bool RegisterNatives(JNIEnv* env, std::string& error) {
  jclass c = env->FindClass("com/company/product/FitGame");
  if (!c) {
    error = "jni: class com.company.product.FitGame not found on the class path (" + TakeException(env) + ")";
    return false;
  }
  static const JNINativeMethod methods[] = {
      {const_cast<char*>("sendMessage"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&NativeSend)},
      {const_cast<char*>("sendMessageTo"),
       const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&NativeSendTo)},
      {const_cast<char*>("setHistory"), const_cast<char*>("(Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&NativeSetHistory)},
  };
  // The count is written by hand and must follow the table: a fourth entry would stay unregistered
  // while this says 3.
  if (env->RegisterNatives(c, methods, 3) != JNI_OK) {
    error = "jni: cannot register FitGame's native methods (" + TakeException(env) + ")";
    return false;
  }
  env->DeleteLocalRef(c);
  return true;
}

}  // namespace

std::unique_ptr<JniHost> JniHost::Attach(JavaVM_* vm, fe::MessageQueue& messages, std::string& error) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK &&
      vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
    error = "jni: cannot attach to the JVM";
    return nullptr;
  }
  if (!RegisterNatives(env, error)) return nullptr;
  std::unique_ptr<JniHost> h(new JniHost());
  h->bridge_ = std::make_shared<JniHostBridge>(vm);
  // Done last, when nothing more can fail, so an Attach that returns an error leaves the queue
  // pointer as it was.
  std::lock_guard lock(g_queueMutex);
  g_queue = &messages;
  return h;
}

std::unique_ptr<JniHost> JniHost::Create(const std::string& classPath, fe::MessageQueue& messages, std::string& error) {
  JavaVM* vm = nullptr;
  jsize count = 0;
  // A JVM already running in the process is reused, and classPath then has no effect.
  if (JNI_GetCreatedJavaVMs(&vm, 1, &count) != JNI_OK || count == 0) {
    std::string cp = "-Djava.class.path=" + classPath;
    std::vector<JavaVMOption> options(2);
    // Points into cp, which therefore has to live until JNI_CreateJavaVM returns.
    options[0].optionString = cp.data();
    options[1].optionString = const_cast<char*>("-Xrs");  // leave SIGINT and SIGTERM to the game
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
      error = "jni: cannot start a JVM";
      return nullptr;
    }
  }
  return Attach(vm, messages, error);
}

std::optional<std::optional<std::string>> JniHost::TakeHistoryRequest() {
  std::lock_guard lock(g_queueMutex);
  auto r = std::move(g_historyRequest);
  // Moving from an optional leaves it engaged, so without the reset the next call would take a
  // request again, with a moved-from string in it.
  g_historyRequest.reset();
  return r;
}

JniHost::~JniHost() {
  // Waits for a Java thread that is in the middle of a Post; messages after that are logged and
  // dropped.
  std::lock_guard lock(g_queueMutex);
  g_queue = nullptr;
}

}  // namespace fitgame

// The JVM lives until the process ends (it cannot be started twice), so
// what it holds then is not a leak of ours.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }
#endif
#endif

namespace fitgame {

#else

// Keeps the signature of the JNI build, so callers need no preprocessor test and see an ordinary
// failure.
std::unique_ptr<JniHost> JniHost::Create(const std::string&, fe::MessageQueue&, std::string& error) {
  error = "this build has no JNI (no JDK was found when it was configured)";
  return nullptr;
}
std::unique_ptr<JniHost> JniHost::Attach(JavaVM_*, fe::MessageQueue&, std::string& error) {
  error = "this build has no JNI";
  return nullptr;
}
JniHost::~JniHost() = default;
std::optional<std::optional<std::string>> JniHost::TakeHistoryRequest() { return std::nullopt; }

#endif

}  // namespace fitgame
