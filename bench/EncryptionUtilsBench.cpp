#include "core/util/EncryptionUtils.h"

#include "support/CipherSettings.h"

#include <benchmark/benchmark.h>

using namespace brelvo;

// One stored password enciphered or deciphered: a fresh cipher per call, the key derived once.
static void BM_EncryptPassword(benchmark::State& state) {
    test::CipherSettings settings;
    const QString plain = QStringLiteral("correct horse battery staple");
    for (auto _ : state) benchmark::DoNotOptimize(EncryptionUtils::encrypt(plain));
}
BENCHMARK(BM_EncryptPassword);

static void BM_DecryptPassword(benchmark::State& state) {
    test::CipherSettings settings;
    const QString cipher = EncryptionUtils::encrypt(QStringLiteral("correct horse battery staple"));
    for (auto _ : state) benchmark::DoNotOptimize(EncryptionUtils::decrypt(cipher));
}
BENCHMARK(BM_DecryptPassword);

// The two-stage form derives a second key on every call.
static void BM_TwoStageEncrypt(benchmark::State& state) {
    test::CipherSettings settings;
    const QString plain = QStringLiteral("correct horse battery staple");
    for (auto _ : state) benchmark::DoNotOptimize(EncryptionUtils::encrypt(plain, QStringLiteral("1734160000000")));
}
BENCHMARK(BM_TwoStageEncrypt);

BENCHMARK_MAIN();
