#pragma once

#include <QString>

namespace tandemo {

// A byte count as French text: " Go", " Mo" or " Ko" above each power of 1024
// (strictly greater), with two decimals and the locale's digit grouping;
// otherwise the plain number followed by " octets".
QString FormatSize(double size);

// FormatSize of the free bytes of the volume that holds `path` (the whole
// volume's free space, not the caller's share). "0 octets" when it cannot be read.
QString GetFreeSpaceText(const QString& path);

// A duration as text. With `roundTo5` the seconds are first rounded to the
// nearest multiple of five. Above 59 seconds: "[Hh ]MMmin SSsec"; below:
// "Nsec" when rounded, else the seconds cut to two decimals followed by " sec ".
QString SecondesToTime(double seconds, bool roundTo5);

}  // namespace tandemo
