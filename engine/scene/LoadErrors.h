#pragma once
// The errors found in one scene or template file, each line saying where:
//   <file>: <object path>: <Type.field[0].sub>: <what is wrong>
// A file is read to its end so that one run shows every error in it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LoadErrors {
public:
    // At most this many lines go into text(); the rest are counted.
    static constexpr std::size_t kShownLines = 40;

    explicit LoadErrors(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    void add(std::string_view message);
    void add(std::string_view object, std::string_view message);
    void add(std::string_view object, std::string_view field, std::string_view message);
    // The errors of another file this one depends on (a template it refers to).
    void append(const LoadErrors& other);

    bool empty() const { return lines_.empty(); }
    std::size_t count() const { return lines_.size(); }
    const std::vector<std::string>& lines() const { return lines_; }
    // One error per line.
    std::string text() const;

private:
    std::string file_;
    std::vector<std::string> lines_;
};

} // namespace engine
