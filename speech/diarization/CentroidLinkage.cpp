/*
 * Builds the dendrogram by repeatedly merging the closest pair of active nodes. Each active node
 * except the lowest sits in a min-heap, keyed by the squared distance to its nearest active node
 * of a smaller number. Merging unlinks two nodes and adds one with the next number, whose own scan
 * covers its pairs with the nodes that remain. Old keys are not updated at once: they stay lower
 * bounds and are recomputed when they reach the top. The C entry point checks arguments, runs the
 * merges and maps exceptions to status codes.
 */
#include "speech/diarization/CentroidLinkage.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

struct nan_error {};

// The state of one run: the points, the centroids of new clusters, per-node candidates, the
// active list and the heap of candidate distances.
class CentroidLinkage {
 public:
  // There are 2n - 1 nodes in all. The lists have one slot more, because the last node's successor
  // is 2n - 1.
  CentroidLinkage(const double* data, std::int32_t n, std::int32_t d)
      : data_(data),
        n_(n),
        d_(d),
        members_(2 * static_cast<std::size_t>(n) - 1, 1),
        centroids_(static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(d)),
        candidate_(2 * static_cast<std::size_t>(n) - 1, 0),
        candidateDistance_(2 * static_cast<std::size_t>(n) - 1, std::numeric_limits<double>::infinity()),
        next_(2 * static_cast<std::size_t>(n)),
        prev_(2 * static_cast<std::size_t>(n)),
        active_(2 * static_cast<std::size_t>(n) - 1, true),
        heapPosition_(2 * static_cast<std::size_t>(n) - 1, -1) {}

  // Returns the merges as (a, b, squared distance).
  struct Merge {
    // The first node is the larger one, since a candidate always has a smaller number than its
    // owner.
    std::int32_t a, b;
    double distance;
  };

  std::vector<Merge> run() {
    const std::int32_t last = 2 * n_ - 2;
    // Numbers of clusters not yet made are linked in from the start; scans stop below the scanning
    // node, so they don't reach them.
    for (std::int32_t i = 0; i <= last; ++i) {
      next_[i] = i + 1;
      prev_[i] = i - 1;
    }
    start_ = 0;
    // All points are active and listed in order, so each point scans the points below it.
    for (std::int32_t i = 1; i < n_; ++i) findCandidate(i);
    // Point 0 has no lower node and therefore no candidate, so it stays out of the heap.
    for (std::int32_t i = 1; i < n_; ++i) {
      heap_.push_back(i);
      heapPosition_[i] = i - 1;
    }
    // Heapify from the last parent upwards: with n = 6 the heap holds 5 entries and the loop
    // starts at 5 / 2 - 1 = 1.
    for (std::int64_t pos = (static_cast<std::int64_t>(n_) - 1) / 2 - 1; pos >= 0; --pos) siftDown(pos);

    std::vector<Merge> merges;
    merges.reserve(static_cast<std::size_t>(n_ - 1));
    for (std::int32_t c = n_; c <= last; ++c) {
      std::int32_t p = heap_[0];
      // A candidate that has been merged away makes the key stale. Lower nodes only disappear, so
      // the recomputed distance cannot be smaller and sifting down is enough. Once the top has an
      // active candidate, its key is exact and no other pair is closer.
      while (!active_[candidate_[p]]) {
        findCandidate(p);
        siftDown(heapPosition_[p]);
        p = heap_[0];
      }
      const std::int32_t q = candidate_[p];
      const double pOldKey = candidateDistance_[p];
      unlink(p);
      unlink(q);
      merges.push_back({p, q, pOldKey});
      // The last merge leaves no second cluster to compare with, so its centroid is not needed.
      if (c == last) break;

      members_[c] = members_[p] + members_[q];
      double* centroid = centroidOf(c);
      const double* cp = point(p);
      const double* cq = point(q);
      const double mp = members_[p], mq = members_[q], m = mp + mq;
      // The mean is weighted by member counts: 3 points at 0 and 1 point at 4 give (0 * 3 + 4 * 1)
      // / 4 = 1.
      for (std::int32_t k = 0; k < d_; ++k) centroid[k] = (cp[k] * mp + cq[k] * mq) / m;

      // Both merged nodes are already unlinked, so the new cluster cannot pick either of them.
      findCandidate(c);

      // If q was the lowest active node, it was not in the heap; the node that is now lowest has
      // no candidate left and leaves instead.
      removeFromHeap(q >= start_ ? q : start_);
      const std::int64_t position = heapPosition_[p];
      // The new cluster takes over p's slot, which keeps the heap at one entry fewer than the
      // active nodes.
      heap_[position] = c;
      heapPosition_[c] = position;
      heapPosition_[p] = -1;
      if (candidateDistance_[c] <= pOldKey) {
        siftUp(position);
      } else {
        siftDown(position);
      }
    }
    return merges;
  }

 private:
  const double* point(std::int32_t node) const {
    return node < n_ ? data_ + static_cast<std::size_t>(node) * d_ : centroids_.data() + static_cast<std::size_t>(node - n_) * d_;
  }
  double* centroidOf(std::int32_t node) { return centroids_.data() + static_cast<std::size_t>(node - n_) * d_; }

  // The nearest active node below `node` (the first strict minimum in list order).
  void findCandidate(std::int32_t node) {
    double best = std::numeric_limits<double>::infinity();
    // If every distance is infinite, none is a strict minimum and the lowest active node remains
    // the candidate.
    std::int32_t bestJ = start_;
    for (std::int32_t j = start_; j < node; j = next_[j]) {
      const double dist = distance(node, j);
      if (dist < best) {
        best = dist;
        bestJ = j;
      }
    }
    candidate_[node] = bestJ;
    candidateDistance_[node] = best;
  }

  // Squared distances order pairs just as the real ones do; the root is taken only for the output.
  double distance(std::int32_t a, std::int32_t b) const {
    const double* x = point(a);
    const double* y = point(b);
    double sum = 0;
    for (std::int32_t k = 0; k < d_; ++k) {
      const double diff = x[k] - y[k];
      sum += diff * diff;
    }
    // A NaN compares false with everything, so the scan would silently skip it. It survives the
    // additions, so one test after the loop is enough.
    if (std::isnan(sum)) throw nan_error{};
    return sum;
  }

  void unlink(std::int32_t node) {
    active_[node] = false;
    if (node == start_) {
      start_ = next_[node];
    } else {
      next_[prev_[node]] = next_[node];
    }
    if (next_[node] < static_cast<std::int32_t>(prev_.size())) prev_[next_[node]] = prev_[node];
    next_[node] = 0;
  }

  double key(std::int64_t position) const { return candidateDistance_[heap_[position]]; }
  // The position table must follow each exchange, because removal and replacement find nodes
  // through it.
  void swap(std::int64_t i, std::int64_t j) {
    std::swap(heap_[i], heap_[j]);
    heapPosition_[heap_[i]] = i;
    heapPosition_[heap_[j]] = j;
  }
  void siftDown(std::int64_t i) {
    const auto size = static_cast<std::int64_t>(heap_.size());
    for (std::int64_t j = 2 * i + 1; j < size; j = 2 * i + 1) {
      // The left child is no smaller here, so only a right child below the parent can move up.
      // Equal keys stay where they are.
      if (key(j) >= key(i)) {
        if (j + 1 >= size || key(j + 1) >= key(i)) break;
        ++j;
      } else if (j + 1 < size && key(j + 1) < key(j)) {
        ++j;
      }
      swap(i, j);
      i = j;
    }
  }
  void siftUp(std::int64_t i) {
    while (i > 0) {
      const std::int64_t parent = (i - 1) / 2;
      if (!(key(i) < key(parent))) break;
      swap(i, parent);
      i = parent;
    }
  }
  void removeFromHeap(std::int32_t node) {
    const std::int64_t position = heapPosition_[node];
    if (position < 0) return;
    const double removedKey = candidateDistance_[node];
    const std::int32_t moved = heap_.back();
    heap_.pop_back();
    heapPosition_[node] = -1;
    if (position == static_cast<std::int64_t>(heap_.size())) return;
    heap_[position] = moved;
    heapPosition_[moved] = position;
    // The last entry fills the hole and may come from another branch, so it can belong above or
    // below this slot.
    if (candidateDistance_[moved] <= removedKey) {
      siftUp(position);
    } else {
      siftDown(position);
    }
  }

  const double* data_;
  std::int32_t n_, d_;
  std::vector<std::int32_t> members_;
  std::vector<double> centroids_;
  std::vector<std::int32_t> candidate_;
  std::vector<double> candidateDistance_;
  std::vector<std::int32_t> next_, prev_;
  std::vector<bool> active_;
  std::int32_t start_ = 0;
  std::vector<std::int32_t> heap_;
  std::vector<std::int64_t> heapPosition_;
};

}  // namespace

extern "C" uint32_t fastcluster_compute_centroid_linkage(const double* data, size_t n, size_t d, double* out,
                                                         size_t outCapacity) {
  // Pointers are checked before n, so a null output is an error even for zero points. The size
  // limits come before the capacity test, which keeps 4 * (n - 1) from wrapping.
  if (data == nullptr || out == nullptr) return FASTCLUSTER_BAD_ARGUMENT;
  if (n == 0) return FASTCLUSTER_OK;
  if (d == 0) return FASTCLUSTER_BAD_ARGUMENT;
  constexpr size_t int32Max = 2147483647;
  if (n > int32Max || d > int32Max) return FASTCLUSTER_TOO_LARGE;
  if (outCapacity < 4 * (n - 1)) return FASTCLUSTER_SMALL_OUTPUT;
  if (n == 1) return FASTCLUSTER_OK;
  // Node numbers up to 2n - 2 live in 32-bit workspace integers.
  if (n > 1073741824) return FASTCLUSTER_TOO_LARGE;
  try {
    CentroidLinkage linkage(data, static_cast<std::int32_t>(n), static_cast<std::int32_t>(d));
    const auto merges = linkage.run();
    std::vector<double> size(2 * n - 1, 1.0);
    for (size_t k = 0; k < merges.size(); ++k) {
      const auto& m = merges[k];
      const auto a = std::min(m.a, m.b), b = std::max(m.a, m.b);
      size[n + k] = size[static_cast<size_t>(a)] + size[static_cast<size_t>(b)];
      // Rows are written only after the whole run has succeeded, so a failure leaves the output as
      // it was.
      out[4 * k] = a;
      out[4 * k + 1] = b;
      out[4 * k + 2] = std::sqrt(m.distance);
      out[4 * k + 3] = size[n + k];
    }
    return FASTCLUSTER_OK;
  } catch (const nan_error&) {
    return FASTCLUSTER_NAN_DISTANCE;
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler has to come first.
    return FASTCLUSTER_NO_MEMORY;
  } catch (const std::exception&) {
    return FASTCLUSTER_NAN_DISTANCE;
  } catch (...) {
    return FASTCLUSTER_OTHER;
  }
}
