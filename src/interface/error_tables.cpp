/*
 * Turns numeric status codes into text and maps the older status numbers onto OslErrorCode values.
 * Each of the two tables is indexed once by a map from the signed 32-bit code to a row number; a
 * lookup searches that map and copies the row's text, or a fixed text for an unknown code, into
 * the caller's buffer. ApplySystemMessageFallback can then replace that text with the operating
 * system's message, so it needs a buffer that already holds a zero-terminated string.
 */
#include "interface/error_tables.h"

#include <cstring>
#include <map>

#include "platform/system_message.h"

namespace ostrel::interface {

// The null text ends the table, not the code 0, which is also the code of the first row. LoadIndex
// depends on that last row to stop.
const ErrorRow kErrorTable[] = {
    {0, "No error"},
    {-1, "Unexpected fault in OstrelC or driver"},
    {-2, "OslStartup() was not called before the current command"},
    {-3, "The designated instance (camera, feature etc.) cannot be found"},
    {-4, "The given handle is not valid"},
    {-5, "Device was not opened for usage"},
    {-6, "Operation is invalid with the current access mode"},
    {-7, "One of the parameters was invalid (usually an illegal pointer)"},
    {-8, "The given struct size is not valid for this version of the API"},
    {-9, "More data was returned in a string/list than space was provided"},
    {-10, "The feature type for this access function was wrong"},
    {-11, "The value was not valid; either out of bounds or not an increment of the minimum"},
    {-12, "Timeout during wait"},
    {-13, "Other error"},
    {-14, "Resources not available (e.g memory)"},
    {-15, "Call is invalid in the current context (e.g callback)"},
    {-16, "No transport layers were found"},
    {-17, "API feature is not implemented"},
    {-18, "API feature is not supported"},
    {0, nullptr},
};

// Row order is free, since lookups go through the map; 0x8800001D can sit between 0x88000015 and
// 0x88000016. The 0xCCCCCCCC row is an ordinary entry, found only by that code and not used as the
// default for unknown ones.
const ErrorRow kLegacyErrorTable[] = {
    {0xCCCCCCCC, "No description for this error available"},
    {0, "No error"},
    {0x88000001, "Unclassified error"},
    {0x88000002, "Parameter 1 is invalid"},
    {0x88000003, "Parameter 2 is invalid"},
    {0x88000004, "Parameter 3 is invalid"},
    {0x88000005, "Parameter 4 is invalid"},
    {0x88000006, "Parameter 5 is invalid"},
    {0x88000007, "Parameter 6 is invalid"},
    {0x88000008, "Parameter 7 is invalid"},
    {0x88000009, "Parameter 8 is invalid"},
    {0x8800000A, "Parameter 9 is invalid"},
    {0x8800000B, "Parameter 10 is invalid"},
    {0x8800000C, "Parameter 11 is invalid"},
    {0x8800000D, "Parameter 12 is invalid"},
    {0x88000010, "Camera not found"},
    {0x88000011, "BRX camera not found"},
    {0x88000012, "Feature support is not implemented (yet?)"},
    {0x88000013, "Feature not supported by camera"},
    {0x88000014, "Invalid operation for the selected feature"},
    {0x88000015, "The API was not initialized - RJN_Init() has to be called first"},
    {0x8800001D, "second call to RJN_Init() : The API was already initialized"},
    {0x88000016, "The camera was not initialized before grabbing"},
    {0x88000017, "The camera is busy"},
    {0x88000018, "Invalid camera settings selected"},
    {0x88000019, "Insufficient FireWire ressources"},
    {0x8800001A, "Out of memory"},
    {0x8800001B, "Operation not allowed in this mode"},
    {0x8800001C, "Timeout period expired"},
    {0x8800001E, "The current command was aborted"},
    {0x8800001F, "Notification has to be registered with a Type"},
    {0x8A000001, "Card not present"},
    {0x8A000002, "No logical Device"},
    {0x8A000003, "Not enough memory"},
    {0x8A000004, "Not allowed in this mode"},
    {0x8A000005, "Timeout"},
    {0x8A000006, "Already started"},
    {0x8A000007, "Not started"},
    {0x8A000008, "Busy at the moment"},
    {0x8A000009, "No resources available"},
    {0x8A00000A, "No data available"},
    {0x8A00000B, "No acknowledge"},
    {0x8A00000C, "Interrupt install error"},
    {0x8A00000D, "Error waiting for busreset"},
    {0x8A00000F, "RCode not RCODE_COMPLETE"},
    {0x8A000010, "Something still pending"},
    {0x8A000011, "Input parameter range"},
    {0x8A000012, "Unrecognized chipversion"},
    {0x8A000013, "Hardware error"},
    {0x8A000014, "Not implemented"},
    {0x8A000015, "Cancelled"},
    {0x8A000016, "Memory not locked"},
    {0x8A000017, "Bus reset in between"},
    {0x8A000018, "No IsoManager present"},
    {0x8A000019, "No BusManager present"},
    {0x8A0003E9, "Card already opened"},
    {0x8A0003EA, "Card not open yet"},
    {0x8A0003EB, "No details"},
    {0x8A0003EC, "Driver not installed"},
    {0x8A0003ED, "Don't have buffers"},
    {0x8A0003EE, "Parameter error"},
    {0x8A0003EF, "Error creating WinDevice"},
    {0x8A0003F0, "Internal Windows error"},
    {0x8A0003F1, "Error DevIoCtl"},
    {0x8A0003F2, "Wrong length return data"},
    {0x8A0003F3, "Wrong handle"},
    {0x8A0003F4, "Function not implemented"},
    {0x8A0003F5, "Driver runs already"},
    {0x8A0003F6, "Couldn't start"},
    {0x8A0003F7, "Installation error"},
    {0x8A0003F8, "Driver and DLL don't match"},
    {0x8A0003F9, "Wrong nodeaddress"},
    {0x8A0003FA, "Partial info. copied"},
    {0x8A0003FB, "No memory"},
    {0x8A0003FC, "Requested function not available"},
    {0x8A0003FD, "Not connected to target"},
    {0x8A0003FE, "A pararmeter had to be adjusted"},
    {0x88000000, "General API Error"},
    {0x8A000000, "General Plexcap Error"},
    {0, nullptr},
};

namespace {

constexpr const char kNotFound[] = "return code not found";

// Code (as a signed 32-bit value) -> row of its table.
using TextIndex = std::map<std::int32_t, std::size_t>;

TextIndex LoadIndex(const ErrorRow* table) {
  TextIndex index;
  for (std::size_t row = 0; table[row].text != nullptr; ++row) {
    // Codes above 0x7FFFFFFF become negative keys: 0x88000002 is stored as -2013265918, the value
    // a std::int32_t has for the same bits. emplace keeps the first row if a code occurs twice.
    index.emplace(static_cast<std::int32_t>(static_cast<std::uint32_t>(table[row].code)), row);
  }
  return index;
}

// Both indexes are filled during static initialisation, before any export
// can be reached, and only read afterwards.
const TextIndex& LoadErrorTable() {
  static const TextIndex index = LoadIndex(kErrorTable);
  return index;
}
const TextIndex& LoadLegacyErrorTable() {
  static const TextIndex index = LoadIndex(kLegacyErrorTable);
  return index;
}
// Forces both maps to be built during start-up. Without these two references the first lookup
// would build its map inside a noexcept function, where a failed allocation ends the process.
[[maybe_unused]] const TextIndex& kErrorIndexAtStartup = LoadErrorTable();
[[maybe_unused]] const TextIndex& kLegacyIndexAtStartup = LoadLegacyErrorTable();

// Copies text whole when it fits with its zero, else cut to size - 1.
// Returns false when the text was cut.
bool CopyText(const char* text, char* buffer, std::uint64_t size) noexcept {
  const std::size_t length = std::strlen(text);
  // size counts the terminating zero. "No error" has 8 characters, so 9 bytes take it whole, while
  // 5 bytes get "No e" and the answer false.
  if (length + 1 <= size) {
    std::memcpy(buffer, text, length + 1);
    return true;
  }
  // size must be at least 1 here: it is unsigned, and one byte is needed for the zero.
  const std::size_t kept = static_cast<std::size_t>(size - 1);
  std::memcpy(buffer, text, kept);
  buffer[kept] = '\0';
  return false;
}

// table must be the one the index was built from, because the index holds row numbers rather than
// texts. Null means that the code has no row.
const char* FindText(const TextIndex& index, const ErrorRow* table, std::int32_t code) noexcept {
  const auto found = index.find(code);
  return found == index.end() ? nullptr : table[found->second].text;
}

}  // namespace

// An unknown code gives kNotFound even if the fixed text had to be shortened; kCut is kept for
// texts from the table.
LookupResult LookupErrorText(std::int32_t code, char* buffer, std::uint64_t size) noexcept {
  const char* text = FindText(LoadErrorTable(), kErrorTable, code);
  if (text == nullptr) {
    CopyText(kNotFound, buffer, size);
    return LookupResult::kNotFound;
  }
  return CopyText(text, buffer, size) ? LookupResult::kFound : LookupResult::kCut;
}

// Unlike LookupErrorText, this does not report a shortened text; true says only that the code has
// a row.
bool LookupLegacyErrorText(std::int32_t code, char* buffer, std::uint64_t size) noexcept {
  const char* text = FindText(LoadLegacyErrorTable(), kLegacyErrorTable, code);
  if (text == nullptr) {
    CopyText(kNotFound, buffer, size);
    return false;
  }
  CopyText(text, buffer, size);
  return true;
}

OslErrorCode TranslateLegacyStatus(LegacyStatus status) noexcept {
  // 234 is the operating system's "more data is available" error number.
  if (status == 0) return OSL_ERR_SUCCESS;
  if (status == 234) return OSL_ERR_MORE_DATA;
  if (status == 0x88000000u) return OSL_ERR_INTERNAL_FAULT;
  if (status == 0x88000001u) return OSL_ERR_OTHER;
  // Covers the twelve "Parameter N is invalid" codes, so the argument number is lost: 0x88000002
  // for argument 1 and 0x8800000D for argument 12 give the same answer.
  if (status >= 0x88000002u && status <= 0x8800000Du) return OSL_ERR_BAD_PARAMETER;
  if (status == 0x88000012u) return OSL_ERR_NOT_IMPLEMENTED;
  if (status == 0x88000013u) return OSL_ERR_NOT_SUPPORTED;
  if (status == 0x88000015u) return OSL_ERR_API_NOT_STARTED;
  if (status == 0x88000019u || status == 0x8800001Au) return OSL_ERR_RESOURCES;
  // Takes in the rest, among them 0x88000010 (camera not found) and the whole 0x8A000000 group.
  return OSL_ERR_OTHER;
}

void ApplySystemMessageFallback(std::int32_t code, char* buffer, std::uint64_t size) noexcept {
  char message[256];
  // When SystemMessageText answers false, the buffer keeps the text it came with.
  if (platform::SystemMessageText(code, message, sizeof message)) {
    CopyText(message, buffer, size);
  }
  const std::size_t length = std::strlen(buffer);
  // Writing a zero over '\r' drops both characters: "Busy\r\n" has length 6, so index 4 becomes
  // its end. A text of just the line break has length 2 and stays. The test applies to whichever
  // text the buffer now holds, system message or not.
  if (length >= 3 && buffer[length - 2] == '\r' && buffer[length - 1] == '\n') {
    buffer[length - 2] = '\0';
  }
}

}  // namespace ostrel::interface
