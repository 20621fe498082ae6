/* Status codes of both exported families. */
#ifndef OSTREL_STATUS_H
#define OSTREL_STATUS_H

#include <stdint.h>

/* Main family: 0 for success, a negative code otherwise. */
typedef int32_t OslErrorCode;

enum {
  OSL_ERR_SUCCESS = 0,
  OSL_ERR_INTERNAL_FAULT = -1,
  OSL_ERR_API_NOT_STARTED = -2,
  OSL_ERR_NOT_FOUND = -3,
  OSL_ERR_BAD_HANDLE = -4,
  OSL_ERR_DEVICE_NOT_OPEN = -5,
  OSL_ERR_INVALID_ACCESS = -6,
  OSL_ERR_BAD_PARAMETER = -7,
  OSL_ERR_STRUCT_SIZE = -8,
  OSL_ERR_MORE_DATA = -9,
  OSL_ERR_WRONG_TYPE = -10,
  OSL_ERR_INVALID_VALUE = -11,
  OSL_ERR_TIMEOUT = -12,
  OSL_ERR_OTHER = -13,
  OSL_ERR_RESOURCES = -14,
  OSL_ERR_INVALID_CALL = -15,
  OSL_ERR_NO_TRANSPORT_LAYER = -16,
  OSL_ERR_NOT_IMPLEMENTED = -17,
  OSL_ERR_NOT_SUPPORTED = -18
};

/* Older (HTX_) family: 0 for success, 0x88000000 + N otherwise. */
typedef uint32_t LegacyStatus;

#define OSL_LEGACY_SUCCESS ((LegacyStatus)0u)
#define OSL_LEGACY_GENERAL_ERROR ((LegacyStatus)0x88000000u)
#define OSL_LEGACY_UNCLASSIFIED ((LegacyStatus)0x88000001u)
/* Argument number n (1-based) of the call was invalid. */
#define OSL_LEGACY_INVALID_PARAMETER(n) ((LegacyStatus)(0x88000001u + (uint32_t)(n)))
#define OSL_LEGACY_NOT_IMPLEMENTED ((LegacyStatus)0x88000012u)
#define OSL_LEGACY_NOT_SUPPORTED ((LegacyStatus)0x88000013u)
#define OSL_LEGACY_OUT_OF_MEMORY ((LegacyStatus)0x8800001Au)
#define OSL_LEGACY_ABORTED ((LegacyStatus)0x8800001Eu)

#endif /* OSTREL_STATUS_H */
