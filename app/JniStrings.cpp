/*
 * Converts between UTF-8 text and Java strings by way of UTF-16 buffers, whose units match jchar
 * in size. Lengths passed to JNI count those units, so a character beyond the BMP counts as two.
 */
#ifdef FITGAME_HAS_JNI
#include "app/JniStrings.h"

#include "engine/core/Utf8.h"

namespace fitgame {

jstring Utf8ToJava(JNIEnv* env, const std::string& s) {
  const std::u16string u = fe::utf8::ToUtf16(s);
  static_assert(sizeof(jchar) == sizeof(char16_t));
  return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

std::string JavaToUtf8(JNIEnv* env, jstring s) {
  if (!s) return {};
  const jsize n = env->GetStringLength(s);
  std::u16string u(static_cast<size_t>(n), u'\0');
  env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(u.data()));
  return fe::utf8::FromUtf16(u);
}

}  // namespace fitgame
#endif
