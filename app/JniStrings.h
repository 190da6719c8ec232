#pragma once
#include <jni.h>

#include <string>

namespace fitgame {

// Java strings are UTF-16; JNI's own "UTF" functions use a modified UTF-8
// that differs for NUL and characters beyond the BMP, so convert by hand.
// Bytes that are not UTF-8 become U+FFFD, and so do lone surrogate halves.
jstring Utf8ToJava(JNIEnv* env, const std::string& s);
// Null gives the empty text.
std::string JavaToUtf8(JNIEnv* env, jstring s);

}  // namespace fitgame
