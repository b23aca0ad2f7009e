// How long a later start spends asking for a running instance: nobody on the ports
// (refused at once) and a peer that accepts and stays silent (one line time-out).
#include "core/util/InstallationProperties.h"
#include "service/BrelvoProtocol.h"
#include "service/BrelvoProtocolHandler.h"

#include <QTcpServer>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace brelvo;

namespace {

// Each server listens on port 0 so that the system picks a free port. The servers are destroyed
// when holders goes out of scope on return, so the ports are closed and a connection to them is
// refused.
QList<quint16> freePorts(int count) {
    std::vector<std::unique_ptr<QTcpServer>> holders;
    QList<quint16> ports;
    for (int i = 0; i < count; ++i) {
        auto server = std::make_unique<QTcpServer>();
        server->listen(QHostAddress::LocalHost, 0);
        ports << server->serverPort();
        holders.push_back(std::move(server));
    }
    return ports;
}

// Stores a key under the protocol's key setting, so a key is set before any handler is built.
void useKey() { InstallationProperties::setForTesting(QString::fromLatin1(BrelvoProtocol::AUTH_KEY_SETTING), QStringLiteral("12345")); }

void NoInstanceOnThreePorts(benchmark::State& state) {
    useKey();
    BrelvoProtocolHandler::Options options;
    options.ports = freePorts(3);
    for (auto _ : state) {
        // A new handler in each iteration, so each iteration times a whole check from
        // construction.
        BrelvoProtocolHandler client(options);
        benchmark::DoNotOptimize(client.zovadivToBrelvo());
    }
}
BENCHMARK(NoInstanceOnThreePorts)->Unit(benchmark::kMillisecond);

void SilentPeerOnOnePort(benchmark::State& state) {
    useKey();
    QTcpServer silent;
    // Listens, but nothing here accepts or answers, so the client waits for its time-out;
    // Iterations(5) keeps the run short.
    silent.listen(QHostAddress::LocalHost, 0);
    BrelvoProtocolHandler::Options options;
    options.ports = {silent.serverPort()};
    for (auto _ : state) {
        BrelvoProtocolHandler client(options);
        benchmark::DoNotOptimize(client.zovadivToBrelvo());
    }
}
BENCHMARK(SilentPeerOnOnePort)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
