// The shared library exports exactly the names of its export lists, those
// are exactly the functions the public headers declare, and every one of
// them belongs to one of the two families.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::set<std::string> ReadExportList() {
  std::set<std::string> names;
  std::ifstream in(OSTREL_EXPORT_LIST_PATH);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) names.insert(line);
  }
  return names;
}

std::set<std::string> ReadDynamicSymbols() {
  std::set<std::string> names;
  const std::string command =
      std::string("nm -D --defined-only --format=posix '") + OSTREL_SHARED_LIBRARY_PATH + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return names;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    const auto space = text.find(' ');
    if (space == std::string::npos) continue;
    const char type = space + 1 < text.size() ? text[space + 1] : '?';
    // Version-node markers are absolute symbols, not code or data.
    if (type == 'A') continue;
    // Drop the symbol-version suffix ("@@OSTREL_1").
    std::string name = text.substr(0, space);
    name = name.substr(0, name.find('@'));
    names.insert(name);
  }
  pclose(pipe);
  return names;
}

// Names of the functions declared OSL_API in the public headers.
std::set<std::string> ReadHeaderDeclarations() {
  std::set<std::string> names;
  const std::regex declaration(R"(OSL_API\s+[A-Za-z_][A-Za-z0-9_\s\*]*?\b([A-Za-z_][A-Za-z0-9_]*)\s*\()");
  for (const auto& entry : std::filesystem::directory_iterator(OSTREL_PUBLIC_HEADER_DIR)) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    for (std::sregex_iterator it(content.begin(), content.end(), declaration), end; it != end;
         ++it) {
      names.insert((*it)[1].str());
    }
  }
  return names;
}

bool HasFamilyPrefix(const std::string& name) {
  return name.rfind("Osl", 0) == 0 || name.rfind("HTX_", 0) == 0;
}

TEST(Exports, SharedLibraryExportsExactlyTheListedNames) {
  const std::set<std::string> listed = ReadExportList();
  const std::set<std::string> exported = ReadDynamicSymbols();
  // Two empty sets would agree; a library exports something.
  ASSERT_FALSE(listed.empty()) << "no export list read from " << OSTREL_EXPORT_LIST_PATH;
  ASSERT_FALSE(exported.empty()) << "no dynamic symbols read";
  for (const std::string& name : exported) {
    EXPECT_TRUE(HasFamilyPrefix(name)) << "unexpected export " << name;
    EXPECT_EQ(listed.count(name), 1u) << "exported but not listed: " << name;
  }
  for (const std::string& name : listed) {
    EXPECT_TRUE(HasFamilyPrefix(name)) << "listed name outside both families: " << name;
    EXPECT_EQ(exported.count(name), 1u) << "listed but not exported: " << name;
  }
}

TEST(Exports, ListedNamesAreTheHeadersDeclarations) {
  const std::set<std::string> listed = ReadExportList();
  const std::set<std::string> declared = ReadHeaderDeclarations();
  ASSERT_FALSE(declared.empty()) << "no declaration read from " << OSTREL_PUBLIC_HEADER_DIR;
  for (const std::string& name : declared) {
    EXPECT_EQ(listed.count(name), 1u) << "declared but not listed: " << name;
  }
  for (const std::string& name : listed) {
    EXPECT_EQ(declared.count(name), 1u) << "listed but not declared: " << name;
  }
}

}  // namespace
