// The live meter of a recording screen: the rolling waveform, then what is being captured and the
// running time. Read as one element: the caption, with the time spelt out as its value.
import QtQuick
import Quillory.UiKit

Column {
    id: meter
    property real level
    property string caption
    property int elapsed
    property bool active
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: caption
    Accessible.description: KitFormat.spoken(elapsed)

    WaveBars {
        anchors.horizontalCenter: parent.horizontalCenter
        level: meter.level
        active: meter.active
        barCount: 30
        barHeight: 26
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        Text {
            text: meter.caption
            textFormat: Text.PlainText
            font: Tokens.appFont(13, Font.DemiBold)
            color: Tokens.inkSecondary
            Accessible.ignored: true
        }
        Text {
            objectName: "time"
            text: KitFormat.meterTime(meter.elapsed)
            font: Tokens.appFont(13, Font.DemiBold, true)
            color: Tokens.accent
            Accessible.ignored: true
        }
    }
}
