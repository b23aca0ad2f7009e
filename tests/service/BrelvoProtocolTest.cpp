/*
 * Tests the line-based handshake between instances. The server speaks the BRELVO greeting, the
 * peer answers BRELVO and receives a numeric challenge, replies with the challenge XORed with the
 * installation key, gets ACCEPT, then sends one command. Covered are BrelvoProtocol's state table,
 * BrelvoProtocolListener serving it on the first free of three ports, and BrelvoProtocolHandler as
 * the client that compares instances by DATE and asks for DB. The fixture installs the key, picks
 * three free loopback ports and records the UI events the listener raises. Raw LineConnections and
 * ScriptedPeer play either side so exact lines and time-outs can be checked.
 */
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/util/ApplicationLauncher.h"
#include "core/util/InstallationProperties.h"
#include "core/util/PropertiesFile.h"
#include "service/BrelvoProtocol.h"
#include "service/BrelvoProtocolHandler.h"
#include "service/BrelvoProtocolListener.h"
#include "service/LineConnection.h"
#include "service/ProtocolIOException.h"
#include "support/LogCapture.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

using namespace brelvo;

namespace {

// SetUp places this key in the installation settings. One test checks that the shipped
// installation.properties holds the same value.
constexpr qint64 kKey = 7420158963014472319LL;

// Parses the challenge as a 64-bit integer and XORs it with the key. For example, challenge "42"
// gives QString::number(42 ^ kKey). Text that is not a number parses to 0, so the answer is the
// key itself.
QString answerTo(const QString& challenge) { return QString::number(challenge.toLongLong() ^ kKey); }

// Ports the system just handed out, free again when this returns.
QList<quint16> freePorts(int count) {
    // Every server binds port 0, so the system chooses a port. All servers stay open until return,
    // so no port is handed out twice. Any failure yields an empty list, which SetUp's ASSERT
    // catches.
    std::vector<std::unique_ptr<QTcpServer>> holders;
    QList<quint16> ports;
    for (int i = 0; i < count; ++i) {
        auto server = std::make_unique<QTcpServer>();
        if (!server->listen(QHostAddress::LocalHost, 0)) return {};
        ports << server->serverPort();
        holders.push_back(std::move(server));
    }
    return ports;
}

// Events arrive on the listener's thread, hence the mutex around every access. types and sources
// are parallel vectors. An event whose source is not a QString is recorded with an empty text.
class RecordingListener : public BrelvoEventListener {
public:
    void uiEventOccurred(const BrelvoEvent& event) override {
        std::lock_guard<std::mutex> lock(mutex);
        types.push_back(event.type);
        const QString* text = event.sourceAs<QString>();
        sources.push_back(text ? *text : QString());
    }
    int count(UIEventType type) {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(std::count(types.begin(), types.end(), type));
    }
    // Polls every 5 ms until at least one event of the type has arrived. Returns false once the
    // deadline passes.
    bool waitFor(UIEventType type, int timeoutMs = 2000) {
        QDeadlineTimer deadline(timeoutMs);
        while (count(type) == 0) {
            if (deadline.hasExpired()) return false;
            QThread::msleep(5);
        }
        return true;
    }
    // Returns the source of the first matching event, or an empty string if none has arrived.
    QString sourceOf(UIEventType type) {
        std::lock_guard<std::mutex> lock(mutex);
        for (size_t i = 0; i < types.size(); ++i) {
            if (types[i] == type) return sources[i];
        }
        return QString();
    }
    std::mutex mutex;
    std::vector<UIEventType> types;
    std::vector<QString> sources;
};

class ProtocolTest : public ::testing::Test {
protected:
    // The key must be set before any protocol object is built; with an unparsable key the
    // constructors throw. The event handler is reset before this fixture's listener is added, so
    // no listener from an earlier test remains.
    void SetUp() override {
        InstallationProperties::setForTesting(QString::fromLatin1(BrelvoProtocol::AUTH_KEY_SETTING), QString::number(kKey));
        ApplicationLauncher::setBrelvoDirectoryForTesting(QStringLiteral("/opt/brelvo/one"));
        BrelvoEventHandler::resetForTesting();
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&events);
        ports = freePorts(3);
        ASSERT_EQ(ports.size(), 3);
    }
    void TearDown() override {
        BrelvoEventHandler::resetForTesting();
        InstallationProperties::resetForTesting();
        ApplicationLauncher::setBrelvoDirectoryForTesting(QString());
    }

    // The directory is set before the listener is created because the listener answers DB with the
    // installation directory. pauseMs keeps retries short when a port is busy.
    std::unique_ptr<BrelvoProtocolListener> startListener(const QString& directory, int lineTimeoutMs = 2000) {
        ApplicationLauncher::setBrelvoDirectoryForTesting(directory);
        BrelvoProtocolListener::Options options;
        options.ports = ports;
        options.lineTimeoutMs = lineTimeoutMs;
        options.pauseMs = 50;
        auto listener = std::make_unique<BrelvoProtocolListener>(options);
        listener->start();
        EXPECT_TRUE(listener->waitUntilListening(2000));
        return listener;
    }

    BrelvoProtocolHandler::Options clientOptions() const {
        BrelvoProtocolHandler::Options options;
        options.ports = ports;
        return options;
    }
    // For conversations with real listeners on a busy machine: the listeners re-open their
    // ports between conversations, which can take longer than the program's short windows.
    BrelvoProtocolHandler::Options patientClientOptions() const {
        BrelvoProtocolHandler::Options options = clientOptions();
        options.connectTimeoutMs = 1000;
        options.lineTimeoutMs = 2000;
        options.reconnectWindowMs = 3000;
        return options;
    }

    // Returns nullptr if no connection forms within one second. Otherwise the LineConnection takes
    // ownership of the socket.
    std::unique_ptr<LineConnection> connectRaw(quint16 port) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, port);
        if (!socket->waitForConnected(1000)) return nullptr;
        return std::make_unique<LineConnection>(std::move(socket));
    }

    RecordingListener events;
    QList<quint16> ports;
};

// INIT rejects anything but BRELVO. In VALIDATE, an answer with a trailing space is refused and
// sends the machine back to INIT. DATE answers the instance date in milliseconds since the epoch
// and moves to CLOSE. DONE then returns a null string and leads back to INIT.
TEST_F(ProtocolTest, StateMachineFollowsItsTable) {
    BrelvoProtocol protocol(QStringLiteral("/opt/brelvo/one"));
    EXPECT_EQ(protocol.getState(), BrelvoProtocol::INIT);
    EXPECT_EQ(protocol.processInput(QStringLiteral("HELLO")), QStringLiteral("ERROR"));
    EXPECT_EQ(protocol.getState(), BrelvoProtocol::INIT);

    const QString challenge = protocol.processInput(QStringLiteral("BRELVO"));
    EXPECT_EQ(QString::number(challenge.toLongLong()), challenge) << "the challenge is canonical decimal text";
    EXPECT_EQ(protocol.getState(), BrelvoProtocol::VALIDATE);
    EXPECT_EQ(protocol.processInput(answerTo(challenge) + QStringLiteral(" ")), QStringLiteral("ERROR"));
    EXPECT_EQ(protocol.getState(), BrelvoProtocol::INIT);

    const QString second = protocol.processInput(QStringLiteral("BRELVO"));
    EXPECT_NE(second, challenge) << "a fresh challenge for every greeting";
    EXPECT_EQ(protocol.processInput(answerTo(second)), QStringLiteral("ACCEPT"));
    EXPECT_EQ(protocol.getState(), BrelvoProtocol::WAIT);
    EXPECT_EQ(protocol.processInput(QStringLiteral("DATE")), QString::number(protocol.getInstanceDate().toMSecsSinceEpoch()));
    EXPECT_EQ(protocol.getState(), BrelvoProtocol::CLOSE);
    EXPECT_EQ(protocol.processInput(QStringLiteral("DONE")), QString());
    EXPECT_EQ(protocol.getState(), BrelvoProtocol::INIT);
}

TEST_F(ProtocolTest, KeyComesFromInstallationSettingsAndShippedFileHasIt) {
    EXPECT_EQ(BrelvoProtocol::BRELVO_AUTH(), kKey);
    const auto shipped = PropertiesFile::load(QStringLiteral(BV_RESOURCES "/installation.properties"));
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->value(QString::fromLatin1(BrelvoProtocol::AUTH_KEY_SETTING)), QString::number(kKey));

    InstallationProperties::setForTesting(QString::fromLatin1(BrelvoProtocol::AUTH_KEY_SETTING), QStringLiteral("not a number"));
    EXPECT_THROW(BrelvoProtocol(QStringLiteral("/x")), ProtocolIOException);
    EXPECT_THROW(BrelvoProtocolHandler{}, ProtocolIOException);
    EXPECT_THROW(BrelvoProtocolListener{}, ProtocolIOException);
}

TEST_F(ProtocolTest, DefaultPortsAreTheProtocolsThree) {
    BrelvoProtocol::resetForTesting();
    EXPECT_EQ(BrelvoProtocol::ports(), (QList<quint16>{6272, 6273, 6274}));
}

// One conversation over a real socket walks every row of the server's table.
TEST_F(ProtocolTest, ScriptedSocketWalksEveryRowOfTheServerTable) {
    // One connection carries several handshakes. The whole exchange still counts as a single
    // conversation for conversationCount.
    auto listener = startListener(QStringLiteral("/opt/brelvo/one"));
    auto peer = connectRaw(ports[0]);
    ASSERT_TRUE(peer);
    QString line;
    auto exchange = [&](const QString& send) {
        EXPECT_TRUE(peer->writeLine(send, 1000));
        EXPECT_EQ(peer->readLine(line, 2000), LineConnection::ReadStatus::Line);
        return line;
    };
    auto challenge = [&] {
        const QString c = exchange(QStringLiteral("BRELVO"));
        EXPECT_EQ(QString::number(c.toLongLong()), c);
        return c;
    };
    // The listener speaks first, with the BRELVO greeting.
    ASSERT_EQ(peer->readLine(line, 2000), LineConnection::ReadStatus::Line);
    EXPECT_EQ(line, QStringLiteral("BRELVO"));

    EXPECT_EQ(exchange(QStringLiteral("HELLO")), QStringLiteral("ERROR"));             // INIT, anything else
    QString c = challenge();                                                             // INIT, BRELVO
    QString good = answerTo(c);
    // Inserts a leading zero after any sign, so "-123" becomes "-0123" and "456" becomes "0456".
    // The value stays the same, but the text is no longer canonical.
    QString padded = good.startsWith(QLatin1Char('-')) ? QStringLiteral("-0") + good.mid(1) : QStringLiteral("0") + good;
    EXPECT_EQ(exchange(padded), QStringLiteral("ERROR"));                                // VALIDATE, leading zero
    EXPECT_EQ(exchange(good), QStringLiteral("ERROR")) << "after a refused answer the server expects BRELVO again";
    c = challenge();
    good = answerTo(c);
    // A plus sign is tried only for a non-negative answer, because a negative one already starts
    // with "-". The refusal returns the server to INIT, so a fresh challenge follows.
    if (!good.startsWith(QLatin1Char('-'))) {
        EXPECT_EQ(exchange(QStringLiteral("+") + good), QStringLiteral("ERROR"));        // VALIDATE, plus sign
        c = challenge();
        good = answerTo(c);
    }
    EXPECT_EQ(exchange(good), QStringLiteral("ACCEPT"));                                 // VALIDATE, right answer
    const QString date = exchange(QStringLiteral("DATE"));                              // WAIT, DATE
    EXPECT_EQ(QString::number(date.toLongLong()), date);
    // On the wire an empty reply arrives as the text "null", while BrelvoProtocol itself returns a
    // null QString for DONE.
    EXPECT_EQ(exchange(QStringLiteral("DONE")), QStringLiteral("null"));                 // CLOSE, DONE

    EXPECT_EQ(exchange(answerTo(challenge())), QStringLiteral("ACCEPT"));
    EXPECT_EQ(exchange(QStringLiteral("DB")), QStringLiteral("/opt/brelvo/one"));        // WAIT, DB
    EXPECT_EQ(exchange(QStringLiteral("TO_FRONT")), QStringLiteral("null"));             // CLOSE, TO_FRONT
    EXPECT_TRUE(events.waitFor(UIEventType::BRING_TO_FRONT));

    EXPECT_EQ(exchange(answerTo(challenge())), QStringLiteral("ACCEPT"));
    // An address in WAIT is answered with OPEN and raises IMPORT_CALENDAR, carrying the address as
    // its source.
    EXPECT_EQ(exchange(QStringLiteral("webcal://example.org/team.ics")), QStringLiteral("OPEN")); // WAIT, address
    EXPECT_TRUE(events.waitFor(UIEventType::IMPORT_CALENDAR));
    EXPECT_EQ(events.sourceOf(UIEventType::IMPORT_CALENDAR), QStringLiteral("webcal://example.org/team.ics"));
    EXPECT_EQ(exchange(QStringLiteral("anything")), QStringLiteral("null"));             // CLOSE, anything else
    // The final unknown command in CLOSE raises no further event, so the single TO_FRONT is still
    // the only BRING_TO_FRONT.
    EXPECT_EQ(events.count(UIEventType::BRING_TO_FRONT), 1);
    peer.reset();

    // The listener closed its socket after the conversation and listens again.
    QDeadlineTimer deadline(2000);
    while (listener->conversationCount() == 0 && !deadline.hasExpired()) QThread::msleep(5);
    ASSERT_EQ(listener->conversationCount(), 1);
    ASSERT_TRUE(listener->waitUntilListening(2000));
    auto again = connectRaw(ports[0]);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->readLine(line, 2000), LineConnection::ReadStatus::Line);
    EXPECT_EQ(line, QStringLiteral("BRELVO"));
}

// The lone "\n" at the start of the second write completes the "\r" that ended the first write. If
// it were read as an empty line in VALIDATE, the next reply would be ERROR instead of ACCEPT.
TEST_F(ProtocolTest, LinesMayEndWithCrLfOrCrAlone) {
    auto listener = startListener(QStringLiteral("/opt/brelvo/one"));
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, ports[0]);
    ASSERT_TRUE(socket->waitForConnected(1000));
    QTcpSocket* raw = socket.get();
    LineConnection peer(std::move(socket));
    QString line;
    ASSERT_EQ(peer.readLine(line, 2000), LineConnection::ReadStatus::Line);
    raw->write("HELLO\r\nBRELVO\r");
    raw->flush();
    ASSERT_EQ(peer.readLine(line, 2000), LineConnection::ReadStatus::Line);
    EXPECT_EQ(line, QStringLiteral("ERROR"));
    ASSERT_EQ(peer.readLine(line, 2000), LineConnection::ReadStatus::Line);
    const QString challenge = line;
    raw->write(("\n" + answerTo(challenge) + "\r").toUtf8());
    raw->flush();
    ASSERT_EQ(peer.readLine(line, 2000), LineConnection::ReadStatus::Line);
    EXPECT_EQ(line, QStringLiteral("ACCEPT"));
}

// The client sends DATE to both instances and picks ports[0]. It then sends DB, and only when the
// answer matches its own installation directory does it send TO_FRONT. From "/opt/brelvo/three" it
// says DONE instead.
TEST_F(ProtocolTest, SecondInstanceTakesNextPortAndLaterStartChoosesByDate) {
    auto first = startListener(QStringLiteral("/opt/brelvo/one"));
    EXPECT_EQ(first->listeningPort(), ports[0]);
    auto second = startListener(QStringLiteral("/opt/brelvo/two"));
    EXPECT_EQ(second->listeningPort(), ports[1]);

    {
        test::LogCapture log;
        ApplicationLauncher::setBrelvoDirectoryForTesting(QStringLiteral("/opt/brelvo/one"));
        BrelvoProtocolHandler client(patientClientOptions());
        ASSERT_TRUE(client.zovadivToBrelvo());
        EXPECT_EQ(client.chosenPort(), ports[0]);
        EXPECT_TRUE(client.checkForDatabase());
        EXPECT_EQ(log.messages().filter(QStringLiteral("CHECK DATE: ")).size(), 2) << "DATE goes to both instances";
        EXPECT_TRUE(log.contains(QStringLiteral("CHECK FOR DB: true")));
        EXPECT_TRUE(log.contains(QStringLiteral("Listen on port %1").arg(ports[0])));
        EXPECT_TRUE(log.contains(QStringLiteral("Listen on port %1").arg(ports[1])));
        EXPECT_TRUE(events.waitFor(UIEventType::BRING_TO_FRONT));
    }
    {
        ApplicationLauncher::setBrelvoDirectoryForTesting(QStringLiteral("/opt/brelvo/three"));
        test::LogCapture log;
        BrelvoProtocolHandler client(patientClientOptions());
        QDeadlineTimer deadline(2000);
        while ((first->conversationCount() < 2 || second->conversationCount() < 1) && !deadline.hasExpired()) QThread::msleep(5);
        ASSERT_TRUE(first->waitUntilListening(2000));
        ASSERT_TRUE(second->waitUntilListening(2000));
        ASSERT_TRUE(client.zovadivToBrelvo());
        EXPECT_EQ(client.chosenPort(), ports[0]);
        EXPECT_FALSE(client.checkForDatabase());
        EXPECT_TRUE(log.contains(QStringLiteral("CHECK FOR DB: false")));
    }
    // Gives the listener time to raise any stray event before counting.
    QThread::msleep(50);
    EXPECT_EQ(events.count(UIEventType::BRING_TO_FRONT), 1) << "a different installation says DONE";
}

// Every port is held by another server, so the listener keeps retrying every pauseMs. Once
// ports[1] is freed, that is the port it takes.
TEST_F(ProtocolTest, ListenerWaitsWhileEveryPortIsTakenAndThenTakesTheFreedOne) {
    std::vector<std::unique_ptr<QTcpServer>> others;
    for (quint16 port : ports) {
        others.push_back(std::make_unique<QTcpServer>());
        ASSERT_TRUE(others.back()->listen(QHostAddress::LocalHost, port));
    }
    ApplicationLauncher::setBrelvoDirectoryForTesting(QStringLiteral("/opt/brelvo/four"));
    BrelvoProtocolListener::Options options;
    options.ports = ports;
    options.pauseMs = 50;
    BrelvoProtocolListener listener(options);
    listener.start();
    EXPECT_FALSE(listener.waitUntilListening(300));
    others[1].reset(); // the instance on the second port ends
    ASSERT_TRUE(listener.waitUntilListening(2000));
    EXPECT_EQ(listener.listeningPort(), ports[1]);
}

// With a 100 ms line time-out, the silent peer's conversation ends on its own and the listener
// re-opens its port for the next client.
TEST_F(ProtocolTest, SilentPeerDoesNotHoldTheListener) {
    auto listener = startListener(QStringLiteral("/opt/brelvo/one"), 100);
    auto silent = connectRaw(ports[0]); // reads the greeting and then says nothing
    ASSERT_TRUE(silent);
    QDeadlineTimer deadline(3000);
    while (listener->conversationCount() == 0 && !deadline.hasExpired()) QThread::msleep(5);
    EXPECT_EQ(listener->conversationCount(), 1) << "the conversation ended at the line time-out";
    ASSERT_TRUE(listener->waitUntilListening(2000));
    BrelvoProtocolHandler client(patientClientOptions());
    EXPECT_TRUE(client.zovadivToBrelvo());
}

// Nothing listens on the ports, so every connection fails and both calls report false.
TEST_F(ProtocolTest, NoInstanceMeansNoAnswer) {
    BrelvoProtocolHandler client(clientOptions());
    EXPECT_FALSE(client.zovadivToBrelvo());
    EXPECT_FALSE(client.checkForDatabase());
}

TEST_F(ProtocolTest, SilentPortCostsOnlyTheLineTimeOut) {
    QTcpServer silent; // accepts at the TCP level and never says a word
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, ports[1]));
    BrelvoProtocolHandler::Options options = clientOptions();
    options.ports = {ports[1]};
    BrelvoProtocolHandler client(options);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(client.zovadivToBrelvo());
    // 200 ms per line; the bound is loose so a busy machine does not fail it.
    EXPECT_LT(timer.elapsed(), 1500);
}

// A scripted peer on one port: one script per accepted connection; sends and reads
// lines in order and records every line it received.
class ScriptedPeer {
public:
    // A send step writes text. A read step waits up to two seconds and records the line, or
    // "<nothing>" if no line arrives.
    struct Step {
        bool send;
        QString text; // only for sends
    };
    using Script = std::vector<Step>;

    // The constructor waits up to two seconds for the server to bind, so a client created right
    // after cannot connect too early.
    ScriptedPeer(quint16 port, std::vector<Script> scripts) : scripts_(std::move(scripts)) {
        thread_.reset(QThread::create([this, port] { run(port); }));
        thread_->start();
        QDeadlineTimer deadline(2000);
        while (!listening_.load() && !deadline.hasExpired()) QThread::msleep(2);
    }
    // run ends after its last script, or when no connection arrives within three seconds.
    ~ScriptedPeer() { thread_->wait(); }
    // Joining the thread first means received_ is not read while run may still append to it.
    QStringList received() {
        thread_->wait();
        return received_;
    }

private:
    // One server for all scripts, and each script serves one accepted connection.
    // setParent(nullptr) hands the socket to the unique_ptr instead of leaving it to the server.
    void run(quint16 port) {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, port)) return;
        listening_ = true;
        for (const Script& script : scripts_) {
            if (!server.waitForNewConnection(3000)) return;
            QTcpSocket* socket = server.nextPendingConnection();
            socket->setParent(nullptr);
            LineConnection connection{std::unique_ptr<QTcpSocket>(socket)};
            for (const Step& step : script) {
                QString line;
                if (step.send) connection.writeLine(step.text, 1000);
                else if (connection.readLine(line, 2000) == LineConnection::ReadStatus::Line) received_ << line;
                else received_ << QStringLiteral("<nothing>");
            }
        }
    }
    std::vector<Script> scripts_;
    std::atomic<bool> listening_{false};
    QStringList received_;
    std::unique_ptr<QThread> thread_;
};

// Builds a step that the peer sends.
ScriptedPeer::Step say(const char* text) { return {true, QString::fromUtf8(text)}; }
// Builds a step where the peer reads a line.
ScriptedPeer::Step hear() { return {false, {}}; }

// The greeting ("HELLO THERE", "HI") and the verdict ("FINE", "OK?") carry arbitrary text, and the
// client goes on regardless. Any number is answered with its XOR, including -7. The first
// connection ends with DONE after DATE; the second asks DB and, since the directory matches, sends
// TO_FRONT.
TEST_F(ProtocolTest, ClientIgnoresGreetingAndVerdictTexts) {
    ApplicationLauncher::setBrelvoDirectoryForTesting(QStringLiteral("/opt/brelvo/one"));
    ScriptedPeer peer(ports[2], {{say("HELLO THERE"), hear(), say("42"), hear(), say("FINE"), hear(), say("1000"), hear(), say("null")},
                                 {say("HI"), hear(), say("-7"), hear(), say("OK?"), hear(), say("/opt/brelvo/one"), hear(), say("null")}});
    BrelvoProtocolHandler::Options options = clientOptions();
    options.ports = {ports[2]};
    BrelvoProtocolHandler client(options);
    ASSERT_TRUE(client.zovadivToBrelvo());
    EXPECT_TRUE(client.checkForDatabase());
    EXPECT_EQ(peer.received(), (QStringList{QStringLiteral("BRELVO"), QString::number(42 ^ kKey), QStringLiteral("DATE"), QStringLiteral("DONE"),
                                            QStringLiteral("BRELVO"), QString::number(-7 ^ kKey), QStringLiteral("DB"), QStringLiteral("TO_FRONT")}));
}

// Each case gives the peer a single script. An ERROR in place of a challenge, a challenge that is
// not a number, or a DONE in place of the verdict makes the client stop, leaving the peer's last
// read empty.
TEST_F(ProtocolTest, ClientStopsAtErrorAndAtAChallengeThatIsNoNumber) {
    struct Case {
        const char* name;
        ScriptedPeer::Script script;
        QStringList heard;
    };
    const Case cases[] = {
        {"error", {say("BRELVO"), hear(), say("ERROR"), hear()}, {QStringLiteral("BRELVO"), QStringLiteral("<nothing>")}},
        {"not a number", {say("BRELVO"), hear(), say("12ab"), hear()}, {QStringLiteral("BRELVO"), QStringLiteral("<nothing>")}},
        {"done early", {say("BRELVO"), hear(), say("5"), hear(), say("DONE"), hear()},
         {QStringLiteral("BRELVO"), QString::number(5 ^ kKey), QStringLiteral("<nothing>")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer(ports[2], {c.script});
        BrelvoProtocolHandler::Options options = clientOptions();
        options.ports = {ports[2]};
        BrelvoProtocolHandler client(options);
        EXPECT_FALSE(client.zovadivToBrelvo());
        EXPECT_EQ(peer.received(), c.heard);
    }
}

} // namespace
