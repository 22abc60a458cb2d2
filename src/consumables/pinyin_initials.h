#pragma once
// The quick filter of the item lists matches typed letters against the initials of an item's
// name: 中国 gives "zg".

#include <QString>

// The name is taken two GBK bytes at a time from its first byte; each pair that is a Chinese
// character adds the first letter of its reading's initial in lower case (y and w count), any
// other pair and a syllable without an initial add nothing, and a last odd byte is dropped. A
// name that begins with one single-byte character is therefore paired off from there.
QString get_pinyin_initials(const QString& name);
