#pragma once
// Row-major products and vector routines, computed by OpenBLAS (double precision, and a
// single-precision matrix product).
//
// Dimensions are 32-bit, as BLAS takes them: `fitsBlas` tells whether a size can be passed.
// Every matrix is dense and row-major; `lda`-style strides are the row lengths.
#include <cstdint>
#include <span>

namespace quillory::linalg {

// True when `n` can be a BLAS dimension (0 <= n <= INT32_MAX).
bool fitsBlas(std::int64_t n);

enum class Transpose { no, yes };

// C (m x n) = alpha * op(A) * op(B) + beta * C, op(A) m x k, op(B) k x n.
void gemm(Transpose transA, Transpose transB, int m, int n, int k, double alpha, const double* a, const double* b,
          double beta, double* c);
// The same in single precision.
void gemm(Transpose transA, Transpose transB, int m, int n, int k, float alpha, const float* a, const float* b,
          float beta, float* c);

// y (length of op(A)'s rows) = alpha * op(A) * x + beta * y, A rows x cols.
void gemv(Transpose transA, int rows, int cols, double alpha, const double* a, const double* x, double beta,
          double* y);

double dot(std::span<const double> a, std::span<const double> b);
double sumOfSquares(std::span<const double> x);
// y += alpha * x
void axpy(double alpha, std::span<const double> x, std::span<double> y);
void scale(double alpha, std::span<double> x);

}  // namespace quillory::linalg
