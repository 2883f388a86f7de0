#pragma once

#include "engine/base/math.h"

#include <cmath>
#include <utility>

namespace Zuverida {

/// The inverse by Gauss-Jordan elimination with full pivoting, worked step by step on floats, as the engine is meant to
/// do it: pivot on the largest element of the rows and columns left (the first of equals), swap rows to bring it onto
/// the diagonal, and swap the columns back in reverse order at the end. Nothing for a singular matrix.
inline bool ReferenceInverse(const MATRIX4& input, MATRIX4& a)
{
    a = input;
    int used[4] = {};
    int rowOf[4] = {};
    int columnOf[4] = {};
    for (int step = 0; step < 4; ++step) {
        float big = -1;
        int pivotRow = 0;
        int pivotColumn = 0;
        for (int j = 0; j < 4; ++j) {
            if (used[j] != 0)
                continue;
            for (int k = 0; k < 4; ++k) {
                if (used[k] == 0 && std::fabs(a.m[j][k]) > big) {
                    big = std::fabs(a.m[j][k]);
                    pivotRow = j;
                    pivotColumn = k;
                }
            }
        }
        ++used[pivotColumn];
        if (pivotRow != pivotColumn) {
            for (int l = 0; l < 4; ++l)
                std::swap(a.m[pivotRow][l], a.m[pivotColumn][l]);
        }
        rowOf[step] = pivotRow;
        columnOf[step] = pivotColumn;
        if (a.m[pivotColumn][pivotColumn] == 0)
            return false;
        const float inverse = 1.0f / a.m[pivotColumn][pivotColumn];
        a.m[pivotColumn][pivotColumn] = 1;
        for (int l = 0; l < 4; ++l)
            a.m[pivotColumn][l] *= inverse;
        for (int r = 0; r < 4; ++r) {
            if (r == pivotColumn)
                continue;
            const float d = a.m[r][pivotColumn];
            a.m[r][pivotColumn] = 0;
            for (int l = 0; l < 4; ++l)
                a.m[r][l] -= a.m[pivotColumn][l] * d;
        }
    }
    for (int step = 3; step >= 0; --step) {
        if (rowOf[step] != columnOf[step]) {
            for (int r = 0; r < 4; ++r)
                std::swap(a.m[r][rowOf[step]], a.m[r][columnOf[step]]);
        }
    }
    return true;
}

}  // namespace Zuverida
