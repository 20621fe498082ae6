/* Export and calling-convention macros of OstrelImageTransform. */
#ifndef OSTREL_EXPORT_H
#define OSTREL_EXPORT_H

#if defined(OSL_BUILDING_LIBRARY)
/* Keeps the entry points exported even under -fvisibility=hidden. */
#define OSL_API __attribute__((visibility("default")))
#else
#define OSL_API
#endif

#ifdef __cplusplus
/* Unmangled names let C and C++ callers link alike; each use needs a closing OSL_EXTERN_C_END. */
#define OSL_EXTERN_C_BEGIN extern "C" {
#define OSL_EXTERN_C_END }
#else
#define OSL_EXTERN_C_BEGIN
#define OSL_EXTERN_C_END
#endif

#endif /* OSTREL_EXPORT_H */
