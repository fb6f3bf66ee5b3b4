/*
 * Puts a row count into German words: 0 gives "0 Zeilen".
 */
#pragma once

#include <cstddef>
#include <string>

namespace velmora {

// "1 Zeile", "3 Zeilen".
inline std::string CountedRows(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " Zeile" : " Zeilen");
}

}  // namespace velmora
