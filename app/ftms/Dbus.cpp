/*
 * Wraps libdbus so that other code sees plain C++ values instead of messages and iterators.
 * Incoming arguments are copied by Read into DValue trees, which Value, Find, Text, Bool and Texts
 * then query; outgoing DArg values are written by Append. Bus owns one private system bus
 * connection: Call sends a request and blocks for its reply, while AddMatch asks for signals that
 * Pump later delivers to a callback. Signals that arrive during a Call wait in the connection's
 * queue until the next Pump.
 */
#include "app/ftms/Dbus.h"

#include <dbus/dbus.h>

namespace fitgame::ftms {
namespace {

// D-Bus nests at most 64 containers; a value deeper than that is not read.
constexpr int kMaxDepth = 64;
constexpr long kMaxReceivedBytes = 4L << 20;
// Messages handed on in one Pump: a flood cannot keep the caller from its
// other work (connecting, writing the control point).
constexpr int kMaxPerPump = 2000;

// libdbus writes as many bytes as the wire type has, so T must match it exactly. A D-Bus boolean,
// for instance, needs the 32-bit dbus_bool_t and not bool.
template <class T>
T Basic(DBusMessageIter* it) {
  T v{};
  dbus_message_iter_get_basic(it, &v);
  return v;
}

// Copies the value under the iterator without advancing it; the caller steps on. Containers
// recurse into items, so a variant holds one item and a dict entry holds its key and value.
DValue Read(DBusMessageIter* it, int depth) {
  DValue v;
  const int type = dbus_message_iter_get_arg_type(it);
  v.type = static_cast<char>(type);
  switch (type) {
    case DBUS_TYPE_STRING:
    case DBUS_TYPE_OBJECT_PATH:
    case DBUS_TYPE_SIGNATURE: {
      const char* s = nullptr;
      dbus_message_iter_get_basic(it, &s);
      // The pointer refers to memory inside the message, so the text is copied before the message
      // is released.
      v.text = s ? s : "";
      break;
    }
    case DBUS_TYPE_BOOLEAN:
      v.number = Basic<dbus_bool_t>(it) ? 1 : 0;
      break;
    case DBUS_TYPE_BYTE:
      v.number = Basic<uint8_t>(it);
      break;
    case DBUS_TYPE_INT16:
      v.number = Basic<int16_t>(it);
      break;
    case DBUS_TYPE_UINT16:
      v.number = Basic<uint16_t>(it);
      break;
    case DBUS_TYPE_INT32:
      v.number = Basic<int32_t>(it);
      break;
    case DBUS_TYPE_UINT32:
      v.number = Basic<uint32_t>(it);
      break;
    case DBUS_TYPE_INT64:
      v.number = Basic<int64_t>(it);
      break;
    case DBUS_TYPE_UINT64:
      // Values above the int64_t maximum come out negative.
      v.number = static_cast<int64_t>(Basic<uint64_t>(it));
      break;
    case DBUS_TYPE_DOUBLE:
      dbus_message_iter_get_basic(it, &v.real);
      break;
    case DBUS_TYPE_ARRAY:
    case DBUS_TYPE_STRUCT:
    case DBUS_TYPE_DICT_ENTRY:
    case DBUS_TYPE_VARIANT: {
      // A container at the limit keeps its type but has no items, so code that reads items must
      // check that they exist.
      if (depth >= kMaxDepth) break;
      DBusMessageIter sub;
      dbus_message_iter_recurse(it, &sub);
      // Byte arrays are copied in one go into bytes and leave items empty, unlike other arrays.
      if (type == DBUS_TYPE_ARRAY && dbus_message_iter_get_element_type(it) == DBUS_TYPE_BYTE) {
        const uint8_t* p = nullptr;
        int n = 0;
        // On an empty array the sub-iterator has no byte to point at. The block is then not
        // fetched, p stays null and bytes stays empty.
        if (dbus_message_iter_get_arg_type(&sub) == DBUS_TYPE_BYTE) dbus_message_iter_get_fixed_array(&sub, &p, &n);
        if (p && n > 0) v.bytes.assign(p, p + n);
        break;
      }
      while (dbus_message_iter_get_arg_type(&sub) != DBUS_TYPE_INVALID) {
        v.items.push_back(Read(&sub, depth + 1));
        dbus_message_iter_next(&sub);
      }
      break;
    }
    default:
      break;
  }
  return v;
}

std::vector<DValue> ReadArgs(DBusMessage* m) {
  std::vector<DValue> out;
  DBusMessageIter it;
  // Init returns false for a message without arguments, which gives an empty list and not a
  // failure.
  if (!dbus_message_iter_init(m, &it)) return out;
  while (dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_INVALID) {
    out.push_back(Read(&it, 0));
    dbus_message_iter_next(&it);
  }
  return out;
}

bool AppendString(DBusMessageIter* it, const std::string& s) {
  // For strings libdbus expects the address of a char pointer, not the pointer itself.
  const char* p = s.c_str();
  return dbus_message_iter_append_basic(it, DBUS_TYPE_STRING, &p);
}

// A string is sent as s, a byte vector as ay and a string map as a{sv}, with its values wrapped in
// string variants. False means that the message is incomplete and must not be sent; Call then
// discards it.
bool Append(DBusMessageIter* it, const DArg& a) {
  if (const auto* s = std::get_if<std::string>(&a)) return AppendString(it, *s);
  if (const auto* b = std::get_if<std::vector<uint8_t>>(&a)) {
    DBusMessageIter arr;
    if (!dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "y", &arr)) return false;
    const uint8_t* p = b->data();
    const bool ok = dbus_message_iter_append_fixed_array(&arr, DBUS_TYPE_BYTE, &p, static_cast<int>(b->size()));
    // The close is on the left so that it runs even if the append failed.
    return dbus_message_iter_close_container(it, &arr) && ok;
  }
  const auto& dict = std::get<std::map<std::string, std::string>>(a);
  DBusMessageIter arr;
  if (!dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "{sv}", &arr)) return false;
  bool ok = true;
  for (const auto& [k, val] : dict) {
    DBusMessageIter entry, var;
    // Containers nest as entry, key, variant, value and must be closed innermost first. Once one
    // step fails, ok skips all the later ones.
    ok = ok && dbus_message_iter_open_container(&arr, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    ok = ok && AppendString(&entry, k);
    ok = ok && dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &var);
    ok = ok && AppendString(&var, val);
    ok = ok && dbus_message_iter_close_container(&entry, &var);
    ok = ok && dbus_message_iter_close_container(&arr, &entry);
  }
  return dbus_message_iter_close_container(it, &arr) && ok;
}

}  // namespace

const DValue& DValue::Value() const {
  const DValue* v = this;
  while (v->type == DBUS_TYPE_VARIANT && !v->items.empty()) v = &v->items[0];
  return *v;
}

// Works on a dictionary or on a variant holding one, and returns the first entry with that key.
// The pointer refers into this value, so it must not outlive it.
const DValue* DValue::Find(std::string_view key) const {
  const DValue& d = Value();
  for (const DValue& e : d.items)
    if (e.type == DBUS_TYPE_DICT_ENTRY && e.items.size() == 2 && e.items[0].text == key) return &e.items[1].Value();
  return nullptr;
}

std::optional<std::string> DValue::Text() const {
  const DValue& v = Value();
  if (v.type == DBUS_TYPE_STRING || v.type == DBUS_TYPE_OBJECT_PATH) return v.text;
  return std::nullopt;
}

std::optional<bool> DValue::Bool() const {
  const DValue& v = Value();
  if (v.type == DBUS_TYPE_BOOLEAN) return v.number != 0;
  return std::nullopt;
}

// Elements that are not text are left out, so the result can be shorter than the array.
std::vector<std::string> DValue::Texts() const {
  std::vector<std::string> out;
  for (const DValue& e : Value().items)
    if (auto t = e.Text()) out.push_back(*t);
  return out;
}

struct Bus::Impl {
  DBusConnection* conn = nullptr;
  ~Impl() {
    if (!conn) return;
    // libdbus requires a private connection to be closed before its last reference is dropped,
    // hence this order.
    dbus_connection_close(conn);
    dbus_connection_unref(conn);
  }
};

Bus::Bus(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Bus::~Bus() = default;

std::unique_ptr<Bus> Bus::System(std::string& error) {
  DBusError err;
  dbus_error_init(&err);
  // Private: closed with the host, and nothing else in the process shares it.
  DBusConnection* c = dbus_bus_get_private(DBUS_BUS_SYSTEM, &err);
  if (!c) {
    error = std::string("cannot reach the system bus: ") + (err.message ? err.message : "unknown error");
    dbus_error_free(&err);
    return nullptr;
  }
  // By default libdbus ends the process when a bus connection made this way is lost. With that
  // turned off, the caller learns of it through connected().
  dbus_connection_set_exit_on_disconnect(c, FALSE);
  // What a flooding device can make us hold: past this libdbus reads no
  // more from the socket until we caught up (the bus then holds or drops).
  dbus_connection_set_max_received_size(c, kMaxReceivedBytes);
  auto impl = std::make_unique<Impl>();
  impl->conn = c;
  return std::unique_ptr<Bus>(new Bus(std::move(impl)));
}

std::optional<std::vector<DValue>> Bus::Call(const std::string& service, const std::string& path,
                                             const std::string& interface, const std::string& method,
                                             const std::vector<DArg>& args, int timeoutMs, std::string& error) {
  // libdbus treats a malformed path as a programming error in the caller, so it is tested here and
  // reported as an ordinary failure.
  if (!dbus_validate_path(path.c_str(), nullptr)) {
    error = "not an object path: " + path;
    return std::nullopt;
  }
  DBusMessage* m = dbus_message_new_method_call(service.c_str(), path.c_str(), interface.c_str(), method.c_str());
  if (!m) {
    error = "out of memory";
    return std::nullopt;
  }
  DBusMessageIter it;
  dbus_message_iter_init_append(m, &it);
  for (const DArg& a : args)
    if (!Append(&it, a)) {
      dbus_message_unref(m);
      error = "cannot build the call " + method;
      return std::nullopt;
    }
  DBusError err;
  dbus_error_init(&err);
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(impl_->conn, m, timeoutMs, &err);
  // The request is released right after sending, whether or not a reply came, so both paths below
  // are covered.
  dbus_message_unref(m);
  // No reply covers an error sent by the service as well as a timeout. The text starts with the
  // D-Bus error name, so callers can tell the cases apart.
  if (!reply) {
    error = std::string(err.name ? err.name : "error") + ": " + (err.message ? err.message : "");
    dbus_error_free(&err);
    return std::nullopt;
  }
  // The values are copied out before the reply is released. A method that returns nothing gives an
  // empty vector, which still counts as success.
  auto out = ReadArgs(reply);
  dbus_message_unref(reply);
  return out;
}

bool Bus::AddMatch(const std::string& rule, std::string& error) {
  DBusError err;
  dbus_error_init(&err);
  // Passing an error object makes this wait for the bus to answer, so a rejected rule is reported
  // here.
  dbus_bus_add_match(impl_->conn, rule.c_str(), &err);
  if (dbus_error_is_set(&err)) {
    error = err.message ? err.message : "AddMatch failed";
    dbus_error_free(&err);
    return false;
  }
  return true;
}

void Bus::Pump(int ms, const std::function<void(const DSignal&)>& on) {
  // Messages already read (during a call) come first, without waiting.
  if (dbus_connection_get_dispatch_status(impl_->conn) != DBUS_DISPATCH_DATA_REMAINS)
    dbus_connection_read_write(impl_->conn, ms);
  // Messages beyond the limit stay queued. The next Pump then sees data remaining and carries on
  // without waiting.
  for (int count = 0; count < kMaxPerPump; ++count) {
    DBusMessage* m = dbus_connection_pop_message(impl_->conn);
    if (!m) break;
    // Popping hands over ownership of the message, so every kind is released below, but only
    // signals reach the callback.
    if (dbus_message_get_type(m) == DBUS_MESSAGE_TYPE_SIGNAL) {
      DSignal s;
      const char* p = dbus_message_get_path(m);
      const char* i = dbus_message_get_interface(m);
      const char* n = dbus_message_get_member(m);
      s.path = p ? p : "";
      s.interface = i ? i : "";
      s.member = n ? n : "";
      s.args = ReadArgs(m);
      // The callback runs on the calling thread, on a DSignal that lasts just for this pass;
      // anything needed later must be copied.
      on(s);
    }
    dbus_message_unref(m);
  }
}

bool Bus::connected() const { return dbus_connection_get_is_connected(impl_->conn); }

}  // namespace fitgame::ftms
