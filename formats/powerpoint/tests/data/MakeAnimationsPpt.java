// Writes animations.ppt with Apache POI's HSLF (Debian libapache-poi-java
// 4.0.1): one slide with four text boxes, each carrying a per-shape build
// effect (an AnimationInfo container holding an AnimationInfoAtom) in its
// client data:
//
//   order 1: effect 12, direction 0   (fly in from the left)
//   order 2: effect 5,  direction 0   (dissolve)
//   order 3: effect 2,  direction 1   (vertical blinds)
//   order 4: effect 12, direction 9
//
// Each shape is built as one object. POI's atom has no setter for the build
// type and effect bytes, so the program writes the atom POI builds, sets the
// build type (body byte 20), effect (byte 21) and direction (byte 22) and has
// POI parse the container again before attaching it. The body: dim colour,
// flags, sound reference and delay (32 bits each), order and slide count
// (16 bits each), then build type, effect, direction, after effect, text
// build sub-effect and OLE verb (a byte each) and two unused bytes.
//
// Run from the repository root (Java 11 or later runs the source directly):
//
//   java -cp /usr/share/java/poi.jar:/usr/share/java/poi-scratchpad.jar:/usr/share/java/commons-collections4.jar:/usr/share/java/commons-math3.jar:/usr/share/java/commons-codec.jar \
//        formats/powerpoint/tests/data/MakeAnimationsPpt.java formats/powerpoint/tests/data/animations.ppt
import java.awt.geom.Rectangle2D;
import java.io.ByteArrayOutputStream;
import java.io.FileOutputStream;
import java.io.OutputStream;

import org.apache.poi.hslf.record.AnimationInfo;
import org.apache.poi.hslf.record.AnimationInfoAtom;
import org.apache.poi.hslf.record.Record;
import org.apache.poi.hslf.record.RecordTypes;
import org.apache.poi.hslf.usermodel.HSLFSlide;
import org.apache.poi.hslf.usermodel.HSLFSlideShow;
import org.apache.poi.hslf.usermodel.HSLFTextBox;

public class MakeAnimationsPpt
{
    // A text box whose client data can take extra records.
    static class AnimatedTextBox extends HSLFTextBox
    {
        void attach(Record r)
        {
            getClientData(true).addChild(r);
        }
    }

    static AnimationInfo buildEffect(int order, int effect, int direction) throws Exception
    {
        AnimationInfo info = new AnimationInfo();
        AnimationInfoAtom atom = info.getAnimationInfoAtom();
        atom.setOrderID(order);
        atom.setDelayTime(0);
        atom.setSlideCount(1);
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        info.writeOut(out);
        byte[] bytes = out.toByteArray();
        // Container header, atom header, then the atom's body.
        int body = 16;
        if (bytes.length < body + 28)
            throw new IllegalStateException("unexpected AnimationInfo size " + bytes.length);
        bytes[body + 20] = 1;
        bytes[body + 21] = (byte) effect;
        bytes[body + 22] = (byte) direction;
        Record parsed = Record.createRecordForType(RecordTypes.AnimationInfo.typeID, bytes, 0, bytes.length);
        if (!(parsed instanceof AnimationInfo))
            throw new IllegalStateException("POI did not read the AnimationInfo back");
        return (AnimationInfo) parsed;
    }

    public static void main(String[] args) throws Exception
    {
        if (args.length != 1)
        {
            System.err.println("usage: MakeAnimationsPpt OUTPUT.ppt");
            System.exit(2);
        }
        final int[][] effects = {{12, 0}, {5, 0}, {2, 1}, {12, 9}};
        final String[] texts = {"Flies in from the left", "Dissolves in", "Vertical blinds", "Effect 12, direction 9"};
        try (HSLFSlideShow show = new HSLFSlideShow())
        {
            HSLFSlide slide = show.createSlide();
            for (int i = 0; i < effects.length; ++i)
            {
                AnimatedTextBox box = new AnimatedTextBox();
                box.setText(texts[i]);
                box.setAnchor(new Rectangle2D.Double(60, 60 + 90 * i, 400, 60));
                slide.addShape(box);
                box.attach(buildEffect(i + 1, effects[i][0], effects[i][1]));
            }
            try (OutputStream out = new FileOutputStream(args[0]))
            {
                show.write(out);
            }
        }
    }
}
