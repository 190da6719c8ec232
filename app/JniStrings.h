#pragma once
#include <jni.h>

#include <string>

namespace fitgame {

// Java strings are UTF-16; JNI's own "UTF" functions use a modified UTF-8
// that differs for NUL and characters beyond the BMP, so convert by hand.
// Each piece of bad UTF-8 becomes one U+FFFD (engine/core/Utf8.h), and so
// does a lone surrogate half on the way back.
jstring Utf8ToJava(JNIEnv* env, const std::string& s);
// Null gives the empty text.
std::string JavaToUtf8(JNIEnv* env, jstring s);

}  // namespace fitgame
