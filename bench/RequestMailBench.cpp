// The notice of a request for leave to its main and backup approvers,
// beside the mail's own time for the same two messages sent one after the
// other, through the SMTP relay and through the system mailer (msmtp), to
// an SMTP sink on 127.0.0.1. What the request adds to its two messages is
// the difference.
#include "BenchSupport.h"

#include "attendance/RequestMail.h"
#include "core/InstallationSettings.h"
#include "core/ProgramFolder.h"
#include "core/modCommon.h"
#include "mail/Mail.h"
#include "support/MailFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct MailParts {
    QTemporaryDir dir;
    std::unique_ptr<SmtpSink> sink;
    MailParts() {
        sink = StartMailParts(dir.path());
        if (!sink) return;
        setProgramFolder(dir.path());
        QFile ini(dir.filePath(QStringLiteral("tallyra.ini")));
        ini.open(QIODevice::WriteOnly);
        QByteArray text;
        QString section;
        for (const auto& [key, value] : MailSettings(dir.path(), *sink, {})) {
            const QString s = key.section(QLatin1Char('/'), 0, 0);
            if (s != section) text += "[" + s.toUtf8() + "]\n";
            section = s;
            text += key.section(QLatin1Char('/'), 1).toUtf8() + "=\"" + value.toUtf8() + "\"\n";
        }
        ini.write(text);
        ini.close();
        reloadSettings();
    }
};

MailParts& parts() {
    static MailParts p;
    return p;
}

const attendance::Approvers kApprovers{QStringLiteral("Bo Lee"), QStringLiteral("bo@tallyra.test"),
                                       QStringLiteral("Cy Dan"), QStringLiteral("cy@tallyra.test")};
const attendance::RequestContent kContent{QStringLiteral("Ann Roy"), QStringLiteral("Vacation"),
                                          QStringLiteral("Mon 01-Mar-2004\r\nTue 02-Mar-2004\r\n"), QString()};

// Arg 0: the system mailer; -1: the SMTP relay.
void UseTransport(benchmark::State& state) {
    if (!parts().sink) state.SkipWithError("the SMTP sink did not start");
    using namespace modCommon;
    gblnEnglish = -1;
    gblnUseMailComponent = qint16(state.range(0));
    glMAPISession = 0;
    state.SetLabel(state.range(0) == 0 ? "system mailer" : "relay");
}

void BM_TwoMessagesAlone(benchmark::State& state) {
    UseTransport(state);
    for (auto _ : state) {
        mail::Sending sending(QStringLiteral("frmAttendance"));
        for (const QString& to : {kApprovers.firstEMail, kApprovers.secondEMail})
            benchmark::DoNotOptimize(sending.Send(
                {to, attendance::RequestSubject(true), attendance::RequestBody(kContent, true), QString()}));
    }
}
BENCHMARK(BM_TwoMessagesAlone)->Arg(-1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RequestNotice(benchmark::State& state) {
    UseTransport(state);
    for (auto _ : state) benchmark::DoNotOptimize(attendance::EMailRequest(kApprovers, kContent, true));
}
BENCHMARK(BM_RequestNotice)->Arg(-1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
