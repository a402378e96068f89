// The two list operations that the standard containers lack a word for.
#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

namespace morvex::utils {

template <class T>
std::vector<T> combinationTable(std::vector<T> list, const std::vector<T>& other) {
    list.insert(list.end(), other.begin(), other.end());
    return list;
}

template <class List, class Value>
bool isObjInTable(const List& list, const Value& value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

}  // namespace morvex::utils
