/*
 * Compares the BLAS wrappers with small results worked out by hand, covering both precisions,
 * transposed operands, an empty inner dimension and the limits of `fitsBlas`.
 */
#include "platform/linalg/Blas.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillory::linalg {
namespace {

TEST(Blas, ProductsAgreeWithPlainLoops) {
  // A 2x3, B 3x2.
  const std::vector<double> a{1, 2, 3, 4, 5, 6};
  const std::vector<double> b{7, 8, 9, 10, 11, 12};
  std::vector<double> c(4, 1.0);
  // C starts as ones, so a correct result also shows that beta 0 discards the old contents. The
  // first element is 1*7 + 2*9 + 3*11 = 58.
  gemm(Transpose::no, Transpose::no, 2, 2, 3, 1.0, a.data(), b.data(), 0.0, c.data());
  EXPECT_EQ(c, (std::vector<double>{58, 64, 139, 154}));
  // A^T (3x2) times A (2x3) is 3x3; check one corner.
  std::vector<double> ata(9);
  gemm(Transpose::yes, Transpose::no, 3, 3, 2, 1.0, a.data(), a.data(), 0.0, ata.data());
  EXPECT_EQ(ata[0], 1 * 1 + 4 * 4);
  EXPECT_EQ(ata[8], 3 * 3 + 6 * 6);
  // A * B^T with B 2x3 rows.
  std::vector<double> abt(4);
  // A serves as B too, so the result is symmetric: the off-diagonal element is 1*4 + 2*5 + 3*6 =
  // 32.
  gemm(Transpose::no, Transpose::yes, 2, 2, 3, 1.0, a.data(), a.data(), 0.0, abt.data());
  EXPECT_EQ(abt, (std::vector<double>{14, 32, 32, 77}));

  // Single precision, and k = 0 clears C (times beta 0).
  const std::vector<float> af{1, 2, 3, 4, 5, 6}, bf{7, 8, 9, 10, 11, 12};
  std::vector<float> cf(4, 1.0f);
  gemm(Transpose::no, Transpose::no, 2, 2, 3, 1.0f, af.data(), bf.data(), 0.0f, cf.data());
  EXPECT_EQ(cf, (std::vector<float>{58, 64, 139, 154}));
  gemm(Transpose::no, Transpose::no, 2, 2, 0, 1.0f, af.data(), bf.data(), 0.0f, cf.data());
  EXPECT_EQ(cf, (std::vector<float>(4, 0.0f)));

  const std::vector<double> x{1, 1};
  std::vector<double> y(3);
  // Transposed, x has one element per row of A and y one per column: 1*1 + 4*1 = 5 comes first.
  gemv(Transpose::yes, 2, 3, 1.0, a.data(), x.data(), 0.0, y.data());
  EXPECT_EQ(y, (std::vector<double>{5, 7, 9}));

  std::vector<double> v{3, 4};
  EXPECT_EQ(sumOfSquares(v), 25);
  axpy(2.0, x, v);
  EXPECT_EQ(v, (std::vector<double>{5, 6}));
  scale(0.5, v);
  EXPECT_EQ(v, (std::vector<double>{2.5, 3}));
  EXPECT_TRUE(fitsBlas(2147483647));
  EXPECT_FALSE(fitsBlas(2147483648LL));
  EXPECT_FALSE(fitsBlas(-1));
}

}  // namespace
}  // namespace quillory::linalg
