#pragma once
// The secured model file: the bytes of an XML document combined by exclusive
// or with a repeating key of twelve letters. There is no header or check
// value; the same operation scrambles and unscrambles.

#include <string>

// The key: the environment variable LUMO_SECURE_MODEL_KEY when it is set and
// not empty, otherwise the key the secured files have always been made with.
std::string SecureModelKey();

// The unscrambled content of the file at `path`; empty when it cannot be read.
std::string ReadModelSecureFile(const std::string& path);
// `bytes` combined with the repeating `key` (unchanged for an empty key).
std::string UnscrambleModelSecureFile(const std::string& bytes, const std::string& key);
