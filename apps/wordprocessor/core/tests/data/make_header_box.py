"""Makes wphdrbox.docx with python-docx: a header of two lines over a top
margin of -2880 twips (which LibreOffice, saving it as a .doc, keeps in a
text box of the header) and a footer, above three body paragraphs.
make_fixtures.sh converts it into wphdrbox.doc."""
import docx
from docx.shared import Twips

document = docx.Document()
section = document.sections[0]
section.top_margin = Twips(-2880)
section.header.paragraphs[0].text = "Header in a text box, line one"
section.header.add_paragraph("Header in a text box, line two")
section.footer.paragraphs[0].text = "Footer of the page"
for i in range(3):
    document.add_paragraph("Body paragraph %d below the header's box." % (i + 1))
document.save("wphdrbox.docx")
