/*
 * Passes row-major products and vector operations on to CBLAS. Both `gemm` overloads share one
 * template that derives the leading dimensions, while the vector routines use a stride of 1. Empty
 * operands are mostly settled here, before BLAS is called.
 */
#include "platform/linalg/Blas.h"

#include <cblas.h>

#include <cassert>
#include <limits>

namespace quillory::linalg {

namespace {
CBLAS_TRANSPOSE toCblas(Transpose t) { return t == Transpose::yes ? CblasTrans : CblasNoTrans; }

// Row-major product through `routine` (cblas_dgemm or cblas_sgemm), with leading dimensions of
// at least 1 as BLAS demands even for empty operands.
template <class T, class Routine>
void product(Routine routine, Transpose transA, Transpose transB, int m, int n, int k, T alpha, const T* a,
             const T* b, T beta, T* c) {
  if (m == 0 || n == 0) return;
  // The stride is the row length of the matrix as stored, not of op(A). With m = 2 and k = 3, a
  // plain A is 2x3 with stride 3, and a transposed one is stored 3x2 with stride 2.
  const int lda = transA == Transpose::no ? k : m;
  const int ldb = transB == Transpose::no ? n : k;
  routine(CblasRowMajor, toCblas(transA), toCblas(transB), m, n, k, alpha, a, lda > 0 ? lda : 1, b,
          ldb > 0 ? ldb : 1, beta, c, n);
}
}  // namespace

bool fitsBlas(std::int64_t n) { return n >= 0 && n <= std::numeric_limits<int>::max(); }

void gemm(Transpose transA, Transpose transB, int m, int n, int k, double alpha, const double* a, const double* b,
          double beta, double* c) {
  product(cblas_dgemm, transA, transB, m, n, k, alpha, a, b, beta, c);
}

void gemm(Transpose transA, Transpose transB, int m, int n, int k, float alpha, const float* a, const float* b,
          float beta, float* c) {
  product(cblas_sgemm, transA, transB, m, n, k, alpha, a, b, beta, c);
}

void gemv(Transpose transA, int rows, int cols, double alpha, const double* a, const double* x, double beta,
          double* y) {
  // BLAS may return without touching y when a dimension is 0, so the beta * y part is done here.
  // With rows = 2, cols = 0 and no transpose, both elements of y are still scaled.
  if (rows == 0 || cols == 0) {
    const int outLength = transA == Transpose::no ? rows : cols;
    // A zero beta assigns instead of multiplying, so a NaN or infinity already in y does not
    // survive.
    for (int i = 0; i < outLength; ++i) y[i] = beta == 0 ? 0 : beta * y[i];
    return;
  }
  cblas_dgemv(CblasRowMajor, toCblas(transA), rows, cols, alpha, a, cols, x, 1, beta, y, 1);
}

double dot(std::span<const double> a, std::span<const double> b) {
  // Both spans must have the same length, and one that `fitsBlas` accepts, since it is narrowed to
  // int below.
  assert(a.size() == b.size());
  if (a.empty()) return 0;
  return cblas_ddot(static_cast<int>(a.size()), a.data(), 1, b.data(), 1);
}

double sumOfSquares(std::span<const double> x) { return dot(x, x); }

void axpy(double alpha, std::span<const double> x, std::span<double> y) {
  assert(x.size() == y.size());
  if (x.empty()) return;
  cblas_daxpy(static_cast<int>(x.size()), alpha, x.data(), 1, y.data(), 1);
}

void scale(double alpha, std::span<double> x) {
  if (x.empty()) return;
  cblas_dscal(static_cast<int>(x.size()), alpha, x.data(), 1);
}

}  // namespace quillory::linalg
