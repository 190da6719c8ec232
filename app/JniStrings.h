#pragma once
#include <jni.h>

#include <string>

namespace fitgame {

// Java strings are UTF-16; JNI's own "UTF" functions use a modified UTF-8
// that differs for NUL and characters beyond the BMP, so convert by hand.
// Bytes that are not UTF-8 become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& s);
std::string Utf16ToUtf8(const std::u16string& s);

jstring Utf8ToJava(JNIEnv* env, const std::string& s);
// Null gives the empty text.
std::string JavaToUtf8(JNIEnv* env, jstring s);

}  // namespace fitgame
