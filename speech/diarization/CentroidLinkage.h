#pragma once
// The complete centroid-linkage dendrogram of n points (row-major 64-bit floats), with a plain C
// calling convention and status codes instead of errors. Every new cluster takes the next node
// number (the points are 0 ... n-1, the cluster of merge k is n + k). Output: n - 1 rows of
// (smaller node, larger node, centroid distance, member count), written only on success.
//
// Reentrant: it keeps no state and allocates its own workspace.
#include <cstddef>
#include <cstdint>

extern "C" {

enum {
  FASTCLUSTER_OK = 0,
  FASTCLUSTER_BAD_ARGUMENT = 1,   // null pointer, or d = 0 with n >= 1
  FASTCLUSTER_TOO_LARGE = 2,      // n or d above 2147483647 (n above 1073741824: node numbers overflow)
  FASTCLUSTER_SMALL_OUTPUT = 3,   // capacity below 4 * (n - 1)
  FASTCLUSTER_NO_MEMORY = 4,
  FASTCLUSTER_NAN_DISTANCE = 5,   // a distance was NaN, or another standard exception
  FASTCLUSTER_OTHER = 255,
};

uint32_t fastcluster_compute_centroid_linkage(const double* data, size_t n, size_t d, double* out,
                                              size_t outCapacity);
}
