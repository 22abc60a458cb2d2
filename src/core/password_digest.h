#pragma once

#include <QString>

// The stored form of a user password: the MD5 digest of its GBK bytes as 32 lower-case
// hexadecimal characters. Every place that makes or checks a password uses this one function.
QString password_digest(const QString& password);
