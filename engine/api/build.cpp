// The script of one stream in one format, with the building window's progress.

#include "api/api.h"

#include "formats/outputformat.h"
#include "i18n/texts.h"
#include "output/stlfile.h"
#include "platform/platform.h"
#include "stl/stlbuilder.h"

namespace quendrix {

// Takes the disc, track and stream number along with the extension of the script's format, so
// `format` must be set; buildStream always sets it.
QString BuiltScript::shortName() const
{
    return quendrix::shortName(disc, track, streamNr, format->extension());
}

QString BuiltScript::exportFileName() const
{
    return quendrix::exportFileName(disc, track, streamNr, format->extension());
}

// The window's title is the short name, not the export file name. The counts of characters left
// out and the missing characters are not passed to the window.
OutputWindowData BuiltScript::outputWindowData() const
{
    OutputWindowData d;
    d.title = shortName();
    d.script = text;
    d.disc = disc;
    d.track = track;
    d.stream = streamNr;
    d.language = language;
    d.format = videoFormat;
    d.frameRate = frameRate;
    d.clipCount = clipCount;
    d.outputFormat = format;
    d.graphicClipsLeftOut = graphicClipsLeftOut;
    d.emptyClipsLeftOut = emptyClipsLeftOut;
    return d;
}

// A format that writes bytes hands over its bytes unchanged, with the type and creator codes of
// its file form. Every other format has its text turned into a file by scriptFile.
FileToWrite BuiltScript::file(const QString &path, Placement placement) const
{
    if (format->writesBytes())
        return {path, bytes, format->fileForm().typeCode, format->fileForm().creatorCode, placement};
    return scriptFile(path, *format, text, placement);
}

BuiltScript buildStream(const ClipModel &m, const StreamIndex &index, const StreamRef &stream,
                        const BuildOptions &options, ProgressSink *sink)
{
    BuiltScript built;
    // With no format in the options the script is STL. The test further down compares this pointer
    // with &stlFormat().
    built.format = options.format ? options.format : &stlFormat();
    built.disc = m.myDiscName;
    built.videoFormat = m.myFormat;
    built.frameRate = m.myFrameRate;

    // The building window is shown before any clip is read, with value and maximum both 0.
    ProgressState building{SprachModul::DarstellBar_FensterTitel(), SprachModul::DarstellBarText1(),
                           SprachModul::DarstellBarText2(), 0, 0};
    if (sink)
        sink->update(ProgressWindow::Building, building, true);

    // The stream the selected clips make up, named after its last clip; forced only: its forced
    // clips, under the stream's names.
    const QList<int> &all = index.clips(stream);
    // The names always come from the last clip of the whole stream, not of the forced ones. With
    // all = {3, 7, 9} and only clip 7 forced, track comes from clip 9 and clipCount is "1".
    QList<int> forced;
    if (options.forcedOnly)
        for (int i : all)
            if (isForced(m, i))
                forced.append(i);
    const QList<int> &selected = options.forcedOnly ? forced : all;
    const int total = int(selected.size());
    built.clips = total;
    // An empty stream keeps the default track, stream number, language and clip count.
    if (!all.isEmpty()) {
        const int last = all.last();
        built.track = m.DVDTrack[last];
        // Only the last two characters are kept, trimmed, so a value ending in " 5" gives "5".
        built.streamNr = lastCharacters(m.DVDSubStream[last], 2).trimmed();
        built.language = m.DVDStreamLanguage[last];
        built.clipCount = QString::number(total);
    }

    // The bar counts every clip of the model; the text counts the stream's clips.
    building.value = 0;
    // The bar runs over the whole model, so a stream of a few clips can move it only part of the
    // way.
    building.maximum = m.maxID - 1;
    const QString counter = options.forExport ? SprachModul::DarstellBarText1_1() : SprachModul::DarstellBarText1();
    // The value moves on every clip. The text and the window are updated only when the sink says
    // an update is due, which keeps a long stream from redrawing for each clip.
    const auto progress = [&](int i, int done) {
        building.value = i + 1;
        if (sink && sink->due()) {
            building.text = counter + QString::number(done);
            sink->update(ProgressWindow::Building, building, true);
        }
    };

    const QDateTime when = options.when.isValid() ? options.when : platform::buildMoment();
    // isNull, not isEmpty: an empty but non-null account is used as given, and only a missing one
    // asks the platform.
    const QString account = options.account.isNull() ? platform::GetUserName(true) : options.account;
    if (built.format == &stlFormat()) {
        // The STL builder also gives the script's parts.
        StlScript stl = buildStlScript(m, selected, options.separator, when, account, progress, options.forcedOnly);
        built.text = std::move(stl.script);
        built.header = std::move(stl.header);
        built.body = std::move(stl.body);
    } else {
        // Only the other formats receive the palette.
        StreamClips clips{m, selected, options.separator, when, account, progress, options.palette};
        Script script = built.format->write(clips);
        built.text = std::move(script.text);
        built.bytes = std::move(script.bytes);
        built.graphicClipsLeftOut = script.graphicClipsLeftOut;
        built.charactersLeftOut = script.charactersLeftOut;
        built.missingCharacters = std::move(script.missingCharacters);
        built.emptyClipsLeftOut = script.emptyClipsLeftOut;
    }

    if (sink) {
        if (total > 0)
            building.text = counter + QString::number(total);
        // When the model's maxID equals the number of clips built (for example 40 and 40), the bar
        // is reset to 0 of 0 and the text replaced. Otherwise it is left full, with the stream's
        // clip count.
        building.value = m.maxID;
        if (building.value == total) {
            building.value = 0;
            building.maximum = 0;
            building.text = QStringLiteral("************");
        }
        sink->update(ProgressWindow::Building, building, true);
        sink->close(ProgressWindow::Building);
    }
    return built;
}

} // namespace quendrix
